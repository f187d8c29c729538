// SPDX-License-Identifier: GPL-3.0-or-later
// The voice meant by a name or a language, as the window's voice box and the
// command line's --voice both find it.

#include "speech/voicefinder.h"

#include <QTest>

using namespace veltrano;

namespace {

// Takes the language before the description, while VoiceToken is filled as id, description,
// language. All three are strings, so a swapped pair would still compile and only show up as
// failing rows.
VoiceToken voice(const char *id, const char *language, const char *description)
{
    return {QString::fromUtf8(id), QString::fromUtf8(description), QString::fromUtf8(language)};
}

// As eSpeak NG and Festival list them, with a region's voice before its
// language's main one.
const QList<VoiceToken> Voices = {
    voice("roa/ca", "ca", "Catalan (ca)"),
    voice("festival/upc_ca_ona_hts", "ca", "Català natural (Festival, ona)"),
    voice("roa/es-419", "es-419", "Spanish (Latin America) (es-419)"),
    voice("roa/es", "es", "Spanish (Spain) (es)"),
    voice("gmw/en-029", "en-029", "English (Caribbean) (en-029)"),
    voice("gmw/en", "en-gb", "English (Great Britain) (en-gb)"),
    voice("gmw/en-US", "en-us", "English (America) (en-us)"),
    voice("roa/fr-BE", "fr-be", "French (Belgium) (fr-be)"),
};

} // namespace

// Qt Test runs each slot once per row of the slot of the same name ending in _data, and every row
// searches the shared Voices list. The order of that list is part of the tests: moving an entry
// can change which voice a row should expect.
class TestVoiceFinder : public QObject
{
    Q_OBJECT

private slots:
    void findVoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id"); // empty: no voice

        QTest::newRow("description") << QStringLiteral("Català natural (Festival, ona)")
                                     << QStringLiteral("festival/upc_ca_ona_hts");
        QTest::newRow("description, other case")
            << QStringLiteral("spanish (SPAIN) (es)") << QStringLiteral("roa/es");
        QTest::newRow("id") << QStringLiteral("festival/upc_ca_ona_hts")
                            << QStringLiteral("festival/upc_ca_ona_hts");
        QTest::newRow("id, other case")
            << QStringLiteral("ROA/ES-419") << QStringLiteral("roa/es-419");
        // Two entries have the language ca; the earlier one in the list is expected.
        QTest::newRow("language: first of it") << QStringLiteral("ca") << QStringLiteral("roa/ca");
        // es-419 stands before es in Voices, so a search that took the first voice of the main
        // language would wrongly give roa/es-419.
        QTest::newRow("language before its regions")
            << QStringLiteral("es") << QStringLiteral("roa/es");
        QTest::newRow("language with region")
            << QStringLiteral("es-419") << QStringLiteral("roa/es-419");
        QTest::newRow("language with region, other case")
            << QStringLiteral("EN-GB") << QStringLiteral("gmw/en");
        // No entry has the plain language en, and en-029 is the first of its regions. The expected
        // voice is the one whose id ends in /en, not the first in the list.
        QTest::newRow("voice named after the language")
            << QStringLiteral("en") << QStringLiteral("gmw/en");
        QTest::newRow("only regions of the language")
            << QStringLiteral("fr") << QStringLiteral("roa/fr-BE");
        // en-au matches nothing, so it is looked up again as en and must end at the same voice as
        // the row for en.
        QTest::newRow("unknown region: main part")
            << QStringLiteral("en-au") << QStringLiteral("gmw/en");
        QTest::newRow("unknown region: main part, exact language")
            << QStringLiteral("es-MX") << QStringLiteral("roa/es");
        QTest::newRow("unknown region: main part, its regions")
            << QStringLiteral("fr-CA") << QStringLiteral("roa/fr-BE");
        QTest::newRow("no such language") << QStringLiteral("de") << QString();
        QTest::newRow("no such language with region") << QStringLiteral("de-at") << QString();
        // Names must match whole: "Catalan" only begins "Catalan (ca)", and the "e" of the next
        // row only begins es and en.
        QTest::newRow("part of a description") << QStringLiteral("Catalan") << QString();
        QTest::newRow("part of a language") << QStringLiteral("e") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void findVoice()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        // The namespace is needed because the slot of the same name hides the function inside this
        // class.
        const std::optional<VoiceToken> found = veltrano::findVoice(Voices, name);
        // A missing voice becomes an empty string, which equals the empty id of the rows that
        // expect none.
        QCOMPARE(found ? found->id : QString(), id);
        // The index lookup is held to the same id, so the two functions cannot drift apart.
        const qsizetype index = indexOfVoice(Voices, name);
        QCOMPARE(index >= 0 ? Voices.at(index).id : QString(), id);
    }

    void voiceForLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("remembered"); // a voice's description
        QTest::addColumn<QString>("id");         // empty: no voice

        QTest::newRow("nothing remembered: the language's own voice")
            << QStringLiteral("es") << QString() << QStringLiteral("roa/es");
        // The remembered voice wins even over an exact match: es-419 shares the main part es with
        // the language asked for.
        QTest::newRow("remembered voice of that language")
            << QStringLiteral("es") << QStringLiteral("Spanish (Latin America) (es-419)")
            << QStringLiteral("roa/es-419");
        QTest::newRow("remembered voice of another language")
            << QStringLiteral("es") << QStringLiteral("Catalan (ca)") << QStringLiteral("roa/es");
        QTest::newRow("remembered Festival voice")
            << QStringLiteral("ca") << QStringLiteral("Català natural (Festival, ona)")
            << QStringLiteral("festival/upc_ca_ona_hts");
        QTest::newRow("remembered name no voice has")
            << QStringLiteral("ca") << QStringLiteral("Català (antic)") << QStringLiteral("roa/ca");
        // Unlike findVoice, which gives gmw/en-US for this text, only the main part en counts
        // here, so the result is gmw/en.
        QTest::newRow("a region is not looked at")
            << QStringLiteral("en-US") << QString() << QStringLiteral("gmw/en");
        QTest::newRow("remembered voice of another region of it")
            << QStringLiteral("en-US") << QStringLiteral("English (Caribbean) (en-029)")
            << QStringLiteral("gmw/en-029");
        QTest::newRow("only regions of the language")
            << QStringLiteral("fr") << QString() << QStringLiteral("roa/fr-BE");
        QTest::newRow("no voice of the language")
            << QStringLiteral("de") << QStringLiteral("Catalan (ca)") << QString();
        // Without a language, even a remembered voice that exists is not used.
        QTest::newRow("no language") << QString() << QStringLiteral("Catalan (ca)") << QString();
    }

    void voiceForLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, remembered);
        QFETCH(QString, id);
        const std::optional<VoiceToken> found =
            veltrano::voiceForLanguage(Voices, language, remembered);
        QCOMPARE(found ? found->id : QString(), id);
    }

    void noVoices()
    {
        QVERIFY(!veltrano::voiceForLanguage({}, QStringLiteral("ca"), QString()));
        QVERIFY(!veltrano::findVoice({}, QStringLiteral("ca")));
        // The cast gives both sides of the comparison the same type.
        QCOMPARE(indexOfVoice({}, QStringLiteral("ca")), qsizetype(-1));
    }
};

QTEST_GUILESS_MAIN(TestVoiceFinder)
#include "tst_voicefinder.moc"
