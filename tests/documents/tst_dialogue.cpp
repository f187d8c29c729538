// SPDX-License-Identifier: GPL-3.0-or-later
// Who says what in a paragraph of a novel: the narrator or a character.
#include "documents/dialogue.h"

#include <QTest>

using namespace veltrano;

namespace {

// The paragraph with each character's part in [ ], checking on the way that
// the parts cover it in order and that neighbours differ.
QString marked(const QString &paragraph, const QList<DialoguePart> &parts)
{
    // The loop keeps `at` equal to the summed length of the parts seen so far, which is where the
    // next one has to start. A broken rule comes back as a message in place of the marked text, so
    // the comparison in parts() fails and prints that message with the position.
    QString out;
    qsizetype at = 0;
    bool previous = false;
    for (const DialoguePart &part : parts) {
        if (part.position != at || part.length <= 0)
            return QStringLiteral("gap or overlap at %1").arg(at);
        // The first part has no neighbour. Without the test on `at`, a paragraph that opens with
        // the narrator would fail here, since `previous` starts out false.
        if (at > 0 && part.character == previous)
            return QStringLiteral("two parts alike at %1").arg(at);
        const QString text = paragraph.mid(part.position, part.length);
        out += part.character ? u'[' + text + u']' : text;
        at += part.length;
        previous = part.character;
    }
    // The loop can't notice a tail that no part covers, so the end is checked apart. An empty
    // paragraph with no parts passes, with 0 equal to 0, and gives an empty string.
    if (at != paragraph.size())
        return QStringLiteral("ends at %1 of %2").arg(at).arg(paragraph.size());
    return out;
}

} // namespace

// The table behind parts() gives one paragraph to a row and compares where the character's
// brackets fall. characterPartsOfAText() then checks that the same split, made line by line,
// reports positions in the whole text.
class TestDialogue : public QObject
{
    Q_OBJECT

private slots:
    void parts_data()
    {
        // QFETCH finds the columns by these names, and the values of each row must follow in this
        // order.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain narration") << "ca"
                                         << "Va ploure tot el dia."
                                         << "Va ploure tot el dia.";
        QTest::newRow("dash, no incise") << "ca"
                                         << "—No ho sé. Potser demà."
                                         << "[—No ho sé. Potser demà.]";
        // The blanks stay with the narrator: the character's part starts at the dash, not at the
        // paragraph's start.
        QTest::newRow("blanks before the dash") << "es"
                                                << "   —Claro que sí."
                                                << "   [—Claro que sí.]";
        QTest::newRow("horizontal bar") << "es"
                                        << "―Vamos ―dijo él―. Ya es tarde."
                                        << "[―Vamos ]―dijo él―.[ Ya es tarde.]";
        // The stop after the closing dash belongs to the incise, and the character's part takes up
        // again at the blank after it. The comma of the next row goes the same way.
        QTest::newRow("incise then full stop, the character goes on")
            << "ca"
            << "—No ho sé —va dir ella—. Potser demà."
            << "[—No ho sé ]—va dir ella—.[ Potser demà.]";
        QTest::newRow("incise then comma") << "es"
                                           << "—Hola —dijo—, ¿qué tal?"
                                           << "[—Hola ]—dijo—,[ ¿qué tal?]";
        // With no closing dash, the comma does not end the incise and the narrator keeps the rest
        // of the paragraph.
        QTest::newRow("incise to the paragraph's end") << "es"
                                                       << "—No lo sé —dijo ella, y se fue."
                                                       << "[—No lo sé ]—dijo ella, y se fue.";
        QTest::newRow("two incises") << "ca"
                                     << "—Vine —va dir—, que tard —va afegir— és."
                                     << "[—Vine ]—va dir—,[ que tard ]—va afegir—[ és.]";
        // A quote inside the narrator's incise is a character's part of its own, and what follows
        // » is the narrator's again until the incise has closed.
        QTest::newRow("quote inside the incise") << "ca"
                                                 << "—Prou —va dir, i va cridar «fora»—. Ja."
                                                 << "[—Prou ]—va dir, i va cridar [«fora»]—.[ Ja.]";
        // A dash with no blank on either side, between two figures, opens no incise. Compare
        // "―Vamos ―dijo" above, with a blank before the dash and a letter after it.
        QTest::newRow("a range inside the words stays theirs") << "ca"
                                                               << "—Vaig viure-hi del 1914—1918."
                                                               << "[—Vaig viure-hi del 1914—1918.]";
        // The paragraph does not open with a dash, so the pair inside it is a plain parenthesis of
        // the narrator's.
        QTest::newRow("dash as a parenthesis") << "ca"
                                               << "La guerra —que va durar anys— va acabar."
                                               << "La guerra —que va durar anys— va acabar.";
        // Here a blank follows the opening dash, and in "—Claro que sí." a word does: that is what
        // tells a list item from speech.
        QTest::newRow("list item") << "es"
                                   << "— pan y leche"
                                   << "— pan y leche";
        QTest::newRow("range") << "ca"
                               << "1914—1918 van ser anys durs."
                               << "1914—1918 van ser anys durs.";
        QTest::newRow("no dash dialogue in English") << "en"
                                                     << "—I don't know."
                                                     << "—I don't know.";
        QTest::newRow("angle quotes") << "ca"
                                      << "Ella va dir: «No ho sé». I se'n va anar."
                                      << "Ella va dir: [«No ho sé»]. I se'n va anar.";
        // The part ends at the mark that matches its opening one, so the inner pair neither closes
        // it nor starts another.
        QTest::newRow("nested quotes") << "es"
                                       << "Dijo: «Me gritó “¡fuera!” y se fue». Después calló."
                                       << "Dijo: [«Me gritó “¡fuera!” y se fue»]. Después calló.";
        QTest::newRow("curly quotes in Catalan") << "ca"
                                                 << "Va dir “ara” i prou."
                                                 << "Va dir [“ara”] i prou.";
        QTest::newRow("straight quotes are not Catalan") << "ca"
                                                         << "Va dir \"ara\" i prou."
                                                         << "Va dir \"ara\" i prou.";
        QTest::newRow("English curly quotes") << "en"
                                              << "“I don't know,” she said. “Maybe.”"
                                              << "[“I don't know,”] she said. [“Maybe.”]";
        QTest::newRow("English straight quotes nested in curly")
            << "en"
            << "He said, “Read \"Ulysses\" first.” Then he left."
            << "He said, [“Read \"Ulysses\" first.”] Then he left.";
        QTest::newRow("English straight quotes") << "en"
                                                 << "\"Come in,\" he said, \"it's cold.\""
                                                 << "[\"Come in,\"] he said, [\"it's cold.\"]";
        // A lone straight mark after a figure opens nothing, unlike the « of the next row, which
        // runs to the end when left open.
        QTest::newRow("inches are not a quote") << "en"
                                                << "A 12\" record."
                                                << "A 12\" record.";
        QTest::newRow("quote left open runs to the end") << "ca"
                                                         << "I va dir: «Escolta, que"
                                                         << "I va dir: [«Escolta, que]";
        // A » at the very start opens a part instead of closing one, and the next » ends it.
        QTest::newRow("a paragraph that goes on with a quote") << "es"
                                                               << "»Y entonces llegó.» Silencio."
                                                               << "[»Y entonces llegó.»] Silencio.";
        QTest::newRow("language tag") << "ca-ES"
                                      << "—Sí —va dir."
                                      << "[—Sí ]—va dir.";
        QTest::newRow("unknown language") << "fr"
                                          << "Il dit « oui »."
                                          << "Il dit « oui ».";
        QTest::newRow("empty") << "ca"
                               << ""
                               << "";
    }
    void parts()
    {
        QFETCH(QString, language);
        QFETCH(QString, paragraph);
        QFETCH(QString, expected);
        QCOMPARE(marked(paragraph, dialogueParts(paragraph, language)), expected);
    }

    // Each line is a paragraph of its own, and the parts come placed in the
    // whole text.
    void characterPartsOfAText()
    {
        // The first line has 9 characters and its line end, so the second starts at 10 and the
        // third at 23. The expected parts are thus 4 characters from 10 and 6 from 23.
        const QString text = QStringLiteral("Narració.\n—Sí —va dir.\n«Hola»");
        const QList<DialoguePart> parts = characterParts(text, u"ca");
        // The count comes first because a failed QCOMPARE leaves the function, before the indexing
        // below could run past the list.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(text.mid(parts[0].position, parts[0].length), QStringLiteral("—Sí "));
        QCOMPARE(text.mid(parts[1].position, parts[1].length), QStringLiteral("«Hola»"));
        QVERIFY(parts[0].character && parts[1].character);
    }
};

QTEST_APPLESS_MAIN(TestDialogue)
#include "tst_dialogue.moc"
