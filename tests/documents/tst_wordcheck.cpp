// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/spellingdictionary.h"
#include "documents/wordcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// "word count kind" for each word to check, in the order given.
QStringList describe(const QList<WordToCheck> &words)
{
    QStringList described;
    for (const WordToCheck &word : words)
        described.append(
            u"%1 %2 %3"_s.arg(word.word).arg(word.count).arg(WordToCheck::kindName(word.kind)));
    return described;
}

// The rules a conversion has without the user's own: the program's.
PronunciationRules shippedRules()
{
    return PronunciationRules::standard({}, true);
}

PronunciationRule rule(const QString &match, const QString &replacement,
                       const QString &language = {})
{
    PronunciationRule made;
    made.match = match;
    made.replacement = replacement;
    made.language = language;
    return made;
}

} // namespace

class TestWordCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lists_data();
    void lists();
    void ruleCoversAWord();
    void withoutDictionary();
    void firstContext();
    void dictionaryOfTheRegion_data();
    void dictionaryOfTheRegion();
    void latin1Dictionary();
};

void TestWordCheck::initTestCase()
{
    // The user's own rules must not change what the shipped ones cover.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir::tempPath() + u"/tst_wordcheck-none"_s));
    for (const char *language : {"ca", "es", "en"})
        QVERIFY2(SpellingDictionary::forLanguage(QString::fromLatin1(language)),
                 qPrintable(u"no Hunspell dictionary for %1: install hunspell-ca, hunspell-es "
                            "and hunspell-en-us"_s.arg(QString::fromLatin1(language))));
}

void TestWordCheck::lists_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    // Invented names, an acronym, letters with digits, a Roman numeral and
    // symbols; no ordinary Catalan word (elisions, "col·l", clitics after a
    // hyphen, a capital at a sentence's start), no figure, date, unit or
    // regnal numeral the normaliser says, and no word of a heading set in
    // capitals.
    QTest::newRow("Catalan")
        << u"ca"_s
        << u"En Xurrandel i la Mirtània van anar a l'oficina de la UNESCO a les 10 h, l’1 de "
           "març de 1936.\r\nEl col·leccionista va donar-li el seu MP3 i el llibre del segle "
           "XIV. Carles III va dir: «Xurrandel, vine!»\r\nCAPÍTOL PRIMER DE TOT\r\nCAPÍTOL "
           "2\r\nPaguen 5 € i "
           "llegeixen el § 3 de la llei. Les pàgines 1.250 i 3,5 són d’aquí & d'allà, de l'ONU "
           "i d’EUA.\r\n"_s
        << QStringList{u"Xurrandel 2 unknown"_s,  u"Mirtània 1 unknown"_s, u"UNESCO 1 capitals"_s,
                       u"MP3 1 letters-digits"_s, u"XIV 1 numeral"_s,      u"§ 1 symbol"_s,
                       u"& 1 symbol"_s,           u"ONU 1 capitals"_s,     u"EUA 1 capitals"_s};
    QTest::newRow("English")
        << u"en"_s
        << u"Captain Zorblax met the NASA engineers on the 3rd of May, at 10:30.\r\n\"I don't "
           "think Qwerbish is a word,\" she said, reading chapter XII of the B2B handbook.\r\n"
           "It costs $5 and weighs ½ kg; in 1999 the ship's crew were tired of Zorblax.\r\n"
           "THE LAST CHAPTER BEGINS\r\nCHAPTER 12\r\nTHE NASA FILES\r\n"_s
        << QStringList{u"Zorblax 2 unknown"_s, u"NASA 2 capitals"_s,      u"Qwerbish 1 unknown"_s,
                       u"XII 1 numeral"_s,     u"B2B 1 letters-digits"_s, u"½ 1 numeral"_s};
    QTest::newRow("Spanish")
        << u"es"_s
        << u"La señora Quintrelva llegó a Barcelona con el ADN del COVID-19 y 3 kg de "
           "azúcar.\r\nQuintrelva, cansada, leyó el capítulo y se durmió.\r\n"_s
        << QStringList{u"Quintrelva 2 unknown"_s, u"ADN 1 capitals"_s,
                       u"COVID-19 1 letters-digits"_s};
    // A word of another language is the dictionary's to judge: here an
    // English one in a Catalan book.
    QTest::newRow("foreign word") << u"ca"_s << u"Va dir que era un weekend tranquil.\r\n"_s
                                  << QStringList{u"weekend 1 unknown"_s};
    QTest::newRow("nothing to check")
        << u"en"_s << u"The cat sat on the mat. It was 1999.\r\n"_s << QStringList();
}

void TestWordCheck::lists()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    const auto dictionary = SpellingDictionary::forLanguage(language);
    QVERIFY(dictionary);
    QTEST(describe(wordsToCheck(text, language, shippedRules(), dictionary.get())), "words");
}

void TestWordCheck::ruleCoversAWord()
{
    const QString text = u"En Xurrandel i en Pumbrel van venir de la UNESCO.\r\n"_s;
    const auto dictionary = SpellingDictionary::forLanguage(u"ca"_s);
    PronunciationRules rules = shippedRules();
    rules.addRule(rule(u"Xurrandel"_s, u"Xurrandèl"_s));
    rules.addRule(rule(u"UNESCO"_s, u"Unesco"_s));
    QCOMPARE(describe(wordsToCheck(text, u"ca", rules, dictionary.get())),
             QStringList{u"Pumbrel 1 unknown"_s});
    // A rule of another language covers nothing here.
    PronunciationRules english = shippedRules();
    english.addRule(rule(u"Pumbrel"_s, u"Pumbril"_s, u"en"_s));
    QCOMPARE(
        describe(wordsToCheck(text, u"ca", english, dictionary.get())),
        (QStringList{u"Xurrandel 1 unknown"_s, u"Pumbrel 1 unknown"_s, u"UNESCO 1 capitals"_s}));
}

void TestWordCheck::withoutDictionary()
{
    // What needs no dictionary is still found.
    QCOMPARE(describe(wordsToCheck(u"Zorblax took the MP3 to NASA.\r\n"_s, u"xx", shippedRules(),
                                   nullptr)),
             (QStringList{u"MP3 1 letters-digits"_s, u"NASA 1 capitals"_s}));
}

void TestWordCheck::firstContext()
{
    const QString text =
        u"Primera línia sense res.\r\nAquí arriba en Xurrandel, que ve de lluny amb una barca "
        "plena de peix i de sal.\r\nI Xurrandel se'n torna.\r\n"_s;
    const auto dictionary = SpellingDictionary::forLanguage(u"ca"_s);
    const QList<WordToCheck> words = wordsToCheck(text, u"ca", shippedRules(), dictionary.get());
    QCOMPARE(words.size(), 1);
    QCOMPARE(words[0].offset, text.indexOf(u"Xurrandel"_s));
    // Its own line only, cut at blanks some forty characters away.
    QCOMPARE(words[0].context,
             u"Aquí arriba en Xurrandel, que ve de lluny amb una barca plena de"_s);
}

void TestWordCheck::dictionaryOfTheRegion_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("Catalan") << u"ca"_s << u"ca"_s;
    QTest::newRow("Spanish of Spain by default") << u"es"_s << u"es_ES"_s;
    QTest::newRow("Mexican Spanish") << u"es-MX"_s << u"es_MX"_s;
    QTest::newRow("written with an underscore") << u"es_ar"_s << u"es_AR"_s;
    // No British dictionary installed: the language's usual one.
    QTest::newRow("British English") << u"en-GB"_s << u"en_US"_s;
    QTest::newRow("no such language") << u"xx"_s << QString();
    QTest::newRow("no language") << QString() << QString();
}

void TestWordCheck::dictionaryOfTheRegion()
{
    QFETCH(QString, language);
    QFETCH(QString, file);
    const auto dictionary = SpellingDictionary::forLanguage(language);
    QCOMPARE(dictionary ? QFileInfo(dictionary->path()).fileName() : QString(), file);
}

// A dictionary in ISO 8859-1, as older ones are: words with accents are
// found, and a letter it cannot hold is no word of it.
void TestWordCheck::latin1Dictionary()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"xx_XX"_s);
    for (const auto &[extension, bytes] :
         {std::pair{".aff", QByteArray("SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwz\n")},
          std::pair{".dic", QByteArray("2\ncaf\xe8\nni\xf1o\n")}}) {
        QFile file(path + QLatin1String(extension));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const auto dictionary = SpellingDictionary::fromFiles(path);
    QVERIFY(dictionary);
    QVERIFY(dictionary->knows(u"cafè"_s));
    QVERIFY(dictionary->knows(u"niño"_s));
    QVERIFY(dictionary->knows(u"Niño"_s));
    QVERIFY(!dictionary->knows(u"cafe"_s));
    QVERIFY(!dictionary->knows(u"Ωniño"_s));
    // Nothing left over from the word it could not spell.
    QVERIFY(dictionary->knows(u"cafè"_s));
    QVERIFY(!SpellingDictionary::fromFiles(dir.filePath(u"absent"_s)));
}

QTEST_GUILESS_MAIN(TestWordCheck)
#include "tst_wordcheck.moc"
