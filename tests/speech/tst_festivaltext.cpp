// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/festivaltext.h"

#include <QTest>

using namespace veltrano;

namespace {

// What Festival's Catalan voice speaks: printable ASCII but < > ^ ` ~, line
// breaks, and the ISO-8859-15 characters below. It skips every other byte.
bool voiceSpeaks(char byte)
{
    // The unsigned value puts bytes from 0x80 up above the ASCII range tested below, so the list
    // of accented characters at the end decides about them.
    const auto c = uchar(byte);
    // A line feed lies below 0x20 and has to be let through here. A carriage return or a tab
    // passes none of the three tests and counts as not spoken.
    if (c == '\n')
        return true;
    if (c >= 0x20 && c < 0x7f)
        return !QByteArray("<>^`~").contains(byte);
    // QLatin1Char reads the byte as ISO-8859-1, although the voice's text is ISO-8859-15. The
    // listed characters have the same code in both sets, so the answer holds for either. Byte
    // 0xA4, the euro sign in ISO-8859-15, reads as ¤ here, is not in the list and is refused.
    return QStringLiteral("¡¿«»·ªº©×÷ÀÁÂÄÇÈÉÊËÌÍÎÏÑÒÓÔÖÙÚÛÜàáâäçèéêëìíîïñòóôöùúûü")
        .contains(QLatin1Char(byte));
}

QString u(const char32_t *text)
{
    // The literal is read up to its zero unit. A character above U+FFFF comes out as two UTF-16
    // units, which the rows on positions count on.
    return QString::fromUcs4(text);
}

} // namespace

class TestFestivalText : public QObject
{
    Q_OBJECT
private slots:
    void mapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // as ISO-8859-15 characters

        QTest::newRow("Catalan as it is")
            << QStringLiteral("Això és l·lògic? Sí! «Però» ¿i tu? 1ª 3×4")
            << QStringLiteral("Això és l·lògic? Sí! «Però» ¿i tu? 1ª 3×4");
        QTest::newRow("curly quotes") << QStringLiteral("l’home “diu” ‘hola’ „x‟")
                                      << QStringLiteral("l'home \"diu\" 'hola' \"x\"");
        QTest::newRow("dashes and minus")
            << QStringLiteral("—Hola —va dir– bé −5") << QStringLiteral("-Hola -va dir- bé -5");
        QTest::newRow("ellipsis") << QStringLiteral("Doncs… sí") << QStringLiteral("Doncs... sí");
        QTest::newRow("ligatures")
            << QStringLiteral("ﬁnal ﬂor ﬃ Ĳ") << QStringLiteral("final flor ffi IJ");
        QTest::newRow("letters outside ISO-8859-15")
            << QStringLiteral("Łódź Dvořák Ångström São Ŀl")
            << QStringLiteral("Lódz Dvorák Angström Sao L·l");
        // In ISO-8859-15, but the voice skips them.
        QTest::newRow("letters the voice skips")
            << QStringLiteral("Œuvre Šárka straße Ærø Þór ÿ")
            << QStringLiteral("OEuvre Sárka strasse AEro Thór y");
        // An accent is joined to its letter where the voice speaks the result, so e and U+0301
        // give the single byte é. The voice does not speak å, so there the ring falls away and the
        // plain a stays.
        QTest::newRow("decomposed accents")
            << QStringLiteral("cafe\u0301 pingu\u0308i a\u030A") << QStringLiteral("café pingüi a");
        QTest::newRow("symbols by name")
            << QStringLiteral("5 €, 3 → 4, 20°, §2")
            << QStringLiteral("5 euros, 3 fletxa 4, 20 graus, secció 2");
        QTest::newRow("comparison signs")
            << QStringLiteral("a < b ≤ c") << QStringLiteral("a menor que b menor o igual que c");
        // The pair has to win over the single sign: taken one by one, as in the row above, each <
        // would be spoken as "menor que".
        QTest::newRow("doubled angle brackets are guillemets")
            << QStringLiteral("<<cita>>") << QStringLiteral("«cita»");
        // ² has a name and is set off from the x by a blank, while ⁵ turns into a bare digit that
        // joins the one before it, so 2⁵ gives 25.
        QTest::newRow("superscripts and fractions")
            << QStringLiteral("x² 2⁵ ½") << QStringLiteral("x al quadrat 25 1/2");
        QTest::newRow("full-width letters") << QStringLiteral("ＡＢＣ") << QStringLiteral("ABC");
        QTest::newRow("Greek letter") << QStringLiteral("2π") << QStringLiteral("2 pi");
        // A name gets a blank where a digit, a letter or the minus sign would touch it, but none
        // against the brackets in (→).
        QTest::newRow("names between words and signs")
            << QStringLiteral("€5 (→) ²x 1€-2€")
            << QStringLiteral("euros 5 (fletxa) al quadrat x 1 euros -2 euros");
        QTest::newRow("format marks have no sound")
            << QStringLiteral("co\u00ADmu\u200Dna\uFEFF") << QStringLiteral("comuna");
        QTest::newRow("blanks and controls")
            << QStringLiteral("a\tb\u00A0c\u2003d\u0007e") << QStringLiteral("a b c d e");
        // CR LF gives two bytes, a blank and a line feed, so neither source character is lost from
        // the positions. A lone CR and U+2029 give one line feed.
        QTest::newRow("line breaks")
            << QStringLiteral("a\r\nb\rc\u2029d") << QStringLiteral("a \nb\nc\nd");
        // Five blanks follow the word: the typed one, one for the emoji although it takes two
        // UTF-16 units, the typed one after it, and one for each of the two ideographs.
        QTest::newRow("emoji and other scripts")
            << (QStringLiteral("hola ") + u(U"\U0001F600") + QStringLiteral(" 日本"))
            << QStringLiteral("hola     ");
        QTest::newRow("empty") << QString() << QString();
    }

    void mapping()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const FestivalText mapped = FestivalText::fromText(text);
        // Reading the bytes as Latin-1 works because the expected texts hold only characters with
        // the same code in ISO-8859-1 and ISO-8859-15.
        QCOMPARE(QString::fromLatin1(mapped.latin9), expected);
        // There is one position for each byte and a closing one that holds the text's length, so
        // an offset just past the last byte still has a place. An empty text has that single
        // entry, 0.
        QCOMPARE(mapped.sourcePositions.size(), mapped.latin9.size() + 1);
        QCOMPARE(mapped.sourcePositions.last(), text.size());
    }

    // Text the voice is not given leaves no punctuation standing alone, which
    // the voice would read out as "coma", "punt"...: the voice gets only the
    // words around it.
    void otherScriptsLeaveNoMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words"); // the bytes, blanks simplified

        QTest::newRow("Cyrillic") << QStringLiteral(
                                         "Привет, мир! Как дела? «Хорошо», — сказал он. (Да.)")
                                  << QString();
        QTest::newRow("Hebrew") << QStringLiteral("שָׁלוֹם, עוֹלָם! מָה שְׁלוֹמְךָ?") << QString();
        QTest::newRow("Arabic") << QStringLiteral("مرحبا، كيف حالك؟ أنا بخير. «شكرا»!")
                                << QString();
        QTest::newRow("Greek words") << QStringLiteral("Καλημέρα, κόσμε! Τι κάνεις;") << QString();
        QTest::newRow("emoji") << (QStringLiteral("Hola ") + u(U"\U0001F600") + QStringLiteral("!"))
                               << QStringLiteral("Hola");
        // The brackets and quotes around the dropped words go with them, while the colon after
        // "Diu" stays because it belongs to a word that is spoken.
        QTest::newRow("inside Catalan")
            << QStringLiteral("Moscou (Москва) és gran. Diu: «Привет!» i se'n va.")
            << QStringLiteral("Moscou és gran. Diu: i se'n va.");
        QTest::newRow("digits and words stay")
            << QStringLiteral("Год 1984. Ona, 2 €.") << QStringLiteral("1984. Ona, 2 euros.");
        // A Greek letter standing alone is a sign with a name, and so its comma, brackets and
        // point stay. Whole Greek words, as in the row further up, are dropped with their marks.
        QTest::newRow("a Greek sign stays") << QStringLiteral("Àrea: π r², (α).")
                                            << QStringLiteral("Àrea: pi r al quadrat, (alfa).");
    }

    void otherScriptsLeaveNoMarks()
    {
        QFETCH(QString, text);
        QFETCH(QString, words);
        const FestivalText mapped = FestivalText::fromText(text);
        QCOMPARE(QString::fromLatin1(mapped.latin9).simplified(), words);
        QCOMPARE(mapped.sourcePositions.size(), mapped.latin9.size() + 1);
    }

    void positions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("position");
        const QString emoji = QStringLiteral("a") + u(U"\U0001F600") + QStringLiteral("b");
        // The bytes are a, a blank and b. The emoji fills UTF-16 units 1 and 2, so byte 2 belongs
        // to unit 3.
        QTest::newRow("character after a surrogate pair") << emoji << 2 << 3;
        QTest::newRow("inside a surrogate pair's blank") << emoji << 1 << 1;
        // The bytes are "5 euros x". Offsets 2 to 6 are the name and lead back to the euro sign at
        // 2; the x is byte 8 and comes from unit 3.
        QTest::newRow("inside a name") << QStringLiteral("5 €x") << 5 << 2;
        QTest::newRow("after a name") << QStringLiteral("5 €x") << 8 << 3;
        QTest::newRow("after dropped marks") << QStringLiteral("a\u00ADb") << 1 << 2;
        QTest::newRow("after a composed letter") << QStringLiteral("e\u0301s") << 1 << 2;
        QTest::newRow("after guillemets") << QStringLiteral("<<a") << 1 << 2;
        QTest::newRow("end") << QStringLiteral("l’a") << 3 << 3;
        // An offset past the bytes is held at the length of the text, here 3.
        QTest::newRow("beyond the end") << QStringLiteral("l’a") << 10 << 3;
    }

    void positions()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(int, position);
        QCOMPARE(FestivalText::fromText(text).sourcePosition(offset), position);
    }

    // Over the whole Basic Multilingual Plane and some of the others, the
    // voice gets only bytes it speaks, in the text's order, and every
    // character with a meaning (not a format mark, not a lone accent) gives
    // at least one byte.
    void everyCharacterReachesTheVoice()
    {
        QString text;
        QList<qsizetype> meaningful;
        // The first plane is tried character by character; above it every seventh code point up to
        // U+2FFFF keeps the run short.
        for (char32_t c = 1; c < 0x30000; c += (c < 0x10000 ? 1 : 7)) {
            if (QChar::isSurrogate(c) || QChar::category(c) == QChar::Other_NotAssigned)
                continue;
            const auto category = QChar::category(c);
            const bool silent =
                category == QChar::Other_Format || category == QChar::Mark_NonSpacing ||
                category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing ||
                category == QChar::Other_PrivateUse;
            // A blank in between, so no character combines with the last.
            text += QLatin1Char(' ');
            // The place is noted before the character is added, so it is that of its first UTF-16
            // unit, after the blank.
            if (!silent)
                meaningful.append(text.size());
            text += QString::fromUcs4(&c, 1);
        }
        const FestivalText mapped = FestivalText::fromText(text);
        for (qsizetype i = 0; i < mapped.latin9.size(); ++i) {
            QVERIFY2(voiceSpeaks(mapped.latin9.at(i)),
                     qPrintable(QStringLiteral("byte %1 from U+%2")
                                    .arg(uchar(mapped.latin9.at(i)), 2, 16)
                                    .arg(text.at(mapped.sourcePositions.at(i)).unicode(), 4, 16)));
            // Equal neighbours are allowed, since the bytes of one spoken name share the position
            // of their sign.
            if (i > 0)
                QVERIFY(mapped.sourcePositions.at(i) >= mapped.sourcePositions.at(i - 1));
        }
        // A character counts as reached when at least one byte points back to its first unit; a
        // byte pointing into the middle of a surrogate pair would not do.
        const QSet<qsizetype> reached(mapped.sourcePositions.cbegin(),
                                      mapped.sourcePositions.cend());
        for (qsizetype position : meaningful)
            QVERIFY2(reached.contains(position),
                     qPrintable(QStringLiteral("U+%1 dropped")
                                    .arg(text.mid(position, 2).toUcs4().first(), 4, 16)));
    }
};

// The mapping is tested without an application object. The generated moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestFestivalText)
#include "tst_festivaltext.moc"
