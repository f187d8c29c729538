// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/festival/sentencesplitter.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano::festival;

// Checks how splitSentences cuts Latin-1 text into pieces to be spoken, each given as a byte
// offset and length. The table rows pair a text and two limits, one for the first piece and one
// for those after it, with the pieces expected, and the test that reads them also checks the order
// and size of the spans. A last test splits runs of neighbouring pieces again and expects the same
// cuts. No state is shared between the tests.
class TestSentenceSplitter : public QObject
{
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        // The first piece has a limit of its own; the rows that are not about length set both to
        // 100, more than their texts hold, so only punctuation and line ends cut there.
        QTest::addColumn<int>("firstMax");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("two sentences")
            << QStringLiteral("Hola. Adéu.") << 100 << 100 << QStringList{u"Hola."_s, u"Adéu."_s};
        // A word in lower case after the mark carries the sentence on.
        QTest::newRow("question, exclamation, closing marks")
            << QStringLiteral("Vens? «Sí!» va dir. (Bé.) Fi") << 100 << 100
            << QStringList{u"Vens?"_s, u"«Sí!» va dir."_s, u"(Bé.)"_s, u"Fi"_s};
        QTest::newRow("lower case with an accent goes on")
            << QStringLiteral("«Què farem?», és el que va dir. Fi.") << 100 << 100
            << QStringList{u"«Què farem?», és el que va dir."_s, u"Fi."_s};
        QTest::newRow("a blank line ends it before lower case")
            << QStringLiteral("Hola?\n\nadéu") << 100 << 100 << QStringList{u"Hola?"_s, u"adéu"_s};
        // No blank follows the point in 3.5, so it ends nothing.
        QTest::newRow("point inside a number") << QStringLiteral("Val 3.5 euros. Bé.") << 100 << 100
                                               << QStringList{u"Val 3.5 euros."_s, u"Bé."_s};
        QTest::newRow("ellipsis that goes on")
            << QStringLiteral("Doncs... sí.") << 100 << 100 << QStringList{u"Doncs... sí."_s};
        QTest::newRow("ellipsis that ends")
            << QStringLiteral("Doncs... Sí.") << 100 << 100 << QStringList{u"Doncs..."_s, u"Sí."_s};
        // A single line break is a wrapped line; a blank line ends a paragraph,
        // a heading without a point included.
        QTest::newRow("wrapped line") << QStringLiteral("una línia\nque continua. Fi") << 100 << 100
                                      << QStringList{u"una línia\nque continua."_s, u"Fi"_s};
        // A line holding only a space and a tab still counts as blank.
        QTest::newRow("blank line") << QStringLiteral("Capítol u\n \t\nEra una vegada") << 100
                                    << 100 << QStringList{u"Capítol u"_s, u"Era una vegada"_s};
        QTest::newRow("blanks around")
            << QStringLiteral("\n  Hola.  \n\n  ") << 100 << 100 << QStringList{u"Hola."_s};
        // Blanks alone give no piece at all, not an empty one.
        QTest::newRow("only blanks") << QStringLiteral(" \n\t ") << 100 << 100 << QStringList{};
        QTest::newRow("empty") << QString() << 100 << 100 << QStringList{};
        // Too long: after a comma in the second half, else at the last blank,
        // else right at the limit.
        QTest::newRow("long, at a comma")
            << QStringLiteral("un dos tres, quatre cinc sis set vuit.") << 20 << 20
            << QStringList{u"un dos tres,"_s, u"quatre cinc sis set"_s, u"vuit."_s};
        // The comma is the 3rd of 20 characters, too early to cut at, so the last blank within the
        // limit is used and the first piece has 19.
        QTest::newRow("comma in the first half is no cut")
            << QStringLiteral("un, dos tres quatre cinc sis.") << 20 << 20
            << QStringList{u"un, dos tres quatre"_s, u"cinc sis."_s};
        // The blank is the character just after the 9 allowed. A splitter that looked only inside
        // the limit would cut back to "abcd".
        QTest::newRow("blank right at the limit")
            << QStringLiteral("abcd efgh ijkl") << 9 << 9 << QStringList{u"abcd efgh"_s, u"ijkl"_s};
        QTest::newRow("no blank") << QStringLiteral("abcdefghij") << 4 << 4
                                  << QStringList{u"abcd"_s, u"efgh"_s, u"ij"_s};
        // Eight characters reach "u dos tr", so the cut falls back to the blank after "dos". The
        // rest of that sentence is under the second limit, 100, and stays whole.
        QTest::newRow("first piece shorter")
            << QStringLiteral("u dos tres quatre. Cinc sis set vuit.") << 8 << 100
            << QStringList{u"u dos"_s, u"tres quatre."_s, u"Cinc sis set vuit."_s};
    }

    void split()
    {
        QFETCH(QString, text);
        QFETCH(int, firstMax);
        QFETCH(int, max);
        QFETCH(QStringList, pieces);
        // One byte per character, so the byte offsets and lengths of the spans are also character
        // counts.
        const QByteArray latin9 = text.toLatin1();
        QStringList got;
        std::size_t previousEnd = 0;
        for (const TextSpan &span :
             splitSentences(std::string_view(latin9.constData(), std::size_t(latin9.size())),
                            std::size_t(firstMax), std::size_t(max))) {
            // Spans may leave gaps, since the blanks between pieces belong to none, but may not
            // overlap or go back.
            QVERIFY(span.offset >= previousEnd);
            QVERIFY(span.length > 0);
            // Has to come before the piece is added: an empty list is what marks the first piece.
            QVERIFY(span.length <= std::size_t(got.isEmpty() ? firstMax : max));
            previousEnd = span.offset + span.length;
            got << QString::fromLatin1(latin9.mid(qsizetype(span.offset), qsizetype(span.length)));
        }
        QCOMPARE(got, pieces);
    }

    // Cutting any run of whole pieces out of a text and splitting it again
    // gives the same pieces, so sentence groups spoken apart by several
    // workers sound as the text spoken by one.
    void groupsOfPiecesSplitAlike()
    {
        const QByteArray text =
            QStringLiteral("Primera frase, amb una coma i prou llarga per tallar-la. Segona! "
                           "Tercera frase\nen dues línies, també llarga de debò, i acaba. "
                           "Quarta 3.5 vegades.\n\nParàgraf nou sense punt")
                .toLatin1();
        const std::string_view whole(text.constData(), std::size_t(text.size()));
        // Both limits are equal on purpose. A shorter first limit would apply to the first piece
        // of every group and move its cuts.
        const auto all = splitSentences(whole, 30, 30);
        // The text has five sentences, so more than six pieces means that some were cut for length
        // and the groups start and end at such cuts too.
        QVERIFY(all.size() > 6);
        for (std::size_t first = 0; first < all.size(); ++first) {
            for (std::size_t last = first; last < all.size(); ++last) {
                const std::size_t start = all[first].offset;
                const std::size_t end = all[last].offset + all[last].length;
                const auto group = splitSentences(whole.substr(start, end - start), 30, 30);
                QCOMPARE(group.size(), last - first + 1);
                for (std::size_t j = 0; j < group.size(); ++j) {
                    // Offsets in a group count from the group's start, so adding it gives the
                    // place in the whole text.
                    QCOMPARE(group[j].offset + start, all[first + j].offset);
                    QCOMPARE(group[j].length, all[first + j].length);
                }
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestSentenceSplitter)
#include "tst_sentencesplitter.moc"
