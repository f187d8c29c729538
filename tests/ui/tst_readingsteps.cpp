// SPDX-License-Identifier: GPL-3.0-or-later
// Where reading goes on after a step back or forward by sentence or paragraph.

#include "ui/readingrange.h"
#include "ui/readingsteps.h"

#include <QTest>

using namespace veltrano;

namespace {

// Checks where reading goes on after a step by sentence or paragraph, in plain text and in a
// ReadingRange with pronunciation rules. The plain cases share this text, whose run of blanks,
// blank line and indent are the edge cases, so a change to it can move several of them. The places
// expected are looked up by their words through at(), not written as numbers. A step with nowhere
// to go gives -1.
const QString Text = QStringLiteral("Bon dia a tothom.   Avui fa sol i calor? Sí!\n"
                                    "\n"
                                    "  L'home ha anat a la platja.\n"
                                    "Tornarà demà.");

// Finds the first occurrence, so a piece must be in Text and unique enough to mean the right
// place. A missing piece gives -1, which the steps' table reads as no target.
qsizetype at(const QString &piece, int offset = 0)
{
    return Text.indexOf(piece) + offset;
}

} // namespace

class TestReadingSteps : public QObject
{
    Q_OBJECT
private slots:
    void starts()
    {
        QCOMPARE(ReadingSteps::sentenceStarts(Text),
                 (QList<qsizetype>{0, at("Avui"), at("Sí!"), at("L'home"), at("Tornarà")}));
        // The blank line is no paragraph; a paragraph starts after its indent.
        QCOMPARE(ReadingSteps::paragraphStarts(Text),
                 (QList<qsizetype>{0, at("L'home"), at("Tornarà")}));
        // Text of blanks alone has no start at all, not one at 0.
        QVERIFY(ReadingSteps::sentenceStarts(u"  \n ").isEmpty());
    }

    void steps_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<qsizetype>("target");
        QTest::newRow("next sentence from a sentence's start")
            << "nextSentence" << qsizetype(0) << at("Avui");
        QTest::newRow("next sentence from inside one") << "nextSentence" << at("sol") << at("Sí!");
        QTest::newRow("next sentence across a blank line")
            << "nextSentence" << at("Sí!") << at("L'home");
        QTest::newRow("next sentence from the last one")
            << "nextSentence" << at("Tornarà") << qsizetype(-1);
        QTest::newRow("previous sentence from a sentence's start")
            << "previousSentence" << at("Avui") << qsizetype(0);
        // A step back does not stop at the start of the sentence being read: from "platja" it goes
        // to "Sí!", not to "L'home".
        QTest::newRow("previous sentence from inside one: the one before it")
            << "previousSentence" << at("platja") << at("Sí!");
        // The blanks after a sentence still belong to it. Position 18, in the run before "Avui" at
        // 20, is in the first sentence, so nothing comes before it.
        QTest::newRow("previous sentence in the blank before a sentence")
            << "previousSentence" << at("   Avui", 1) << qsizetype(-1);
        QTest::newRow("previous sentence from the first one")
            << "previousSentence" << qsizetype(3) << qsizetype(-1);
        QTest::newRow("next paragraph from the first")
            << "nextParagraph" << at("calor") << at("L'home");
        QTest::newRow("next paragraph from the last")
            << "nextParagraph" << at("demà") << qsizetype(-1);
        // As with sentences, the step leaves the current paragraph rather than going to its start.
        QTest::newRow("previous paragraph from the middle of one")
            << "previousParagraph" << at("platja") << qsizetype(0);
        QTest::newRow("previous paragraph from the last")
            << "previousParagraph" << at("Tornarà") << at("L'home");
        QTest::newRow("previous paragraph from the first")
            << "previousParagraph" << at("Avui") << qsizetype(-1);
    }

    void steps()
    {
        QFETCH(QString, step);
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, target);
        // Neither a position nor the -1 for no target, so a row with a misspelt step name fails
        // instead of passing by chance.
        qsizetype found = -2;
        if (step == QLatin1String("nextSentence"))
            found = ReadingSteps::nextSentence(Text, position);
        else if (step == QLatin1String("previousSentence"))
            found = ReadingSteps::previousSentence(Text, position);
        else if (step == QLatin1String("nextParagraph"))
            found = ReadingSteps::nextParagraph(Text, position);
        else if (step == QLatin1String("previousParagraph"))
            found = ReadingSteps::previousParagraph(Text, position);
        QCOMPARE(found, target);
    }

    // The steps go by the sentences the voice reads: the rules' abbreviations
    // end none, nor does a question that goes on in lower case; the places
    // are the box's, wherever the stretch starts.
    void stepsKnowTheRules()
    {
        PronunciationRules rules;
        rules.addText(u"Sra.\tsenyora\npàg.\tpàgina\n", QStringLiteral("test"));
        QVERIFY(rules.problems().isEmpty());
        const QString box = QStringLiteral("Abans.\nLa Sra. Puig va venir a la pàg. 3.\n"
                                           "«Què farem?», va dir. Adéu.");
        // The range starts at 7, after "Abans.", so that places counted from the range's start
        // would differ from the box's.
        const qsizetype from = box.indexOf(u"La Sra.");
        const ReadingRange range(box, from, box.size(), rules, u"ca");
        // Three starts only: the full stops of "Sra." and "pàg." and the question mark before "»,
        // va dir" add none.
        QCOMPARE(ReadingSteps::sentenceStarts(range),
                 (QList<qsizetype>{from, box.indexOf(u"«Què"), box.indexOf(u"Adéu")}));
        QCOMPARE(ReadingSteps::nextSentence(range, box.indexOf(u"Puig")), box.indexOf(u"«Què"));
        // The step back ends at the range's first sentence, at 7; "Abans." lies outside the range.
        QCOMPARE(ReadingSteps::previousSentence(range, box.indexOf(u"dir")), from);
        QCOMPARE(ReadingSteps::nextSentence(range, box.indexOf(u"Adéu")), qsizetype(-1));
    }
};

// Runs without any application object, so the slots must not depend on one.
QTEST_APPLESS_MAIN(TestReadingSteps)
#include "tst_readingsteps.moc"
