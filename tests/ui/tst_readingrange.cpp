// SPDX-License-Identifier: GPL-3.0-or-later
// From a position in the text handed to speech back to the text box.

#include "ui/readingrange.h"

#include <QTest>

using namespace veltrano;

// Checks how ReadingRange turns a stretch of the box into the text to be spoken, and how positions
// are carried between the two. The box ends its lines with LF and the spoken text with CR LF, so
// the two drift apart by one unit at each line end, and pronunciation rules shift them further.
// Each test slot reads its rows from the slot of the same name ending in _data. Positions count
// UTF-16 units from 0. readingStart needs no range: it picks from a caret the place where reading
// begins.
class TestReadingRange : public QObject
{
    Q_OBJECT
private slots:
    void spokenText_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("whole text") << "Un.\nDos." << qsizetype(0) << qsizetype(8) << "Un.\r\nDos.";
        QTest::newRow("from the middle")
            << "Un.\n\nDos. Tres." << qsizetype(5) << qsizetype(15) << "Dos. Tres.";
        // An end past the text is cut to it: 99 in a box of 8 units reads as far as 8 would.
        QTest::newRow("ends beyond the text")
            << "Un.\nDos." << qsizetype(2) << qsizetype(99) << ".\r\nDos.";
        QTest::newRow("empty stretch") << "Un." << qsizetype(3) << qsizetype(3) << "";
    }
    void spokenText()
    {
        QFETCH(QString, box);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(QString, spoken);
        const ReadingRange range(box, from, to);
        QCOMPARE(range.spokenText(), spoken);
        // The start stays a box position, even for the empty stretch, where 3 is also the box's
        // end.
        QCOMPARE(range.boxStart(), from);
    }

    void boxPosition_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<qsizetype>("from");
        // A position in the spoken text and where it is in the box.
        QTest::addColumn<qsizetype>("spokenPosition");
        QTest::addColumn<qsizetype>("boxPosition");
        const QString emoji = QString::fromUtf8("Riu \xF0\x9F\x98\x80 ara.\nFi.");
        QTest::newRow("plain start") << "Un dos." << qsizetype(0) << qsizetype(0) << qsizetype(0);
        QTest::newRow("after CR LF") << "Un.\nDos." << qsizetype(0) << qsizetype(5) << qsizetype(4);
        // CR and LF both stand for the one LF of the box: spoken 4 is the LF and goes back to box
        // 3, not on to the next line at 4.
        QTest::newRow("between CR and LF")
            << "Un.\nDos." << qsizetype(0) << qsizetype(4) << qsizetype(3);
        // Three LFs become six units, so the B at box 5 is spoken at 2 + 6 = 8.
        QTest::newRow("after two blank lines")
            << "A.\n\n\nB." << qsizetype(0) << qsizetype(8) << qsizetype(5);
        // Spoken positions count from the range's start, box positions from the box's. "Dos." and
        // its CR LF take 6 units, so spoken 6 is the T at box 9.
        QTest::newRow("range in the middle")
            << "Un.\nDos.\nTres." << qsizetype(4) << qsizetype(6) << qsizetype(9);
        // "Riu 😀 ara.\r\nFi.": the emoji takes two units in both texts.
        QTest::newRow("after a surrogate pair")
            << emoji << qsizetype(0) << qsizetype(7) << qsizetype(7);
        // The emoji fills units 4 and 5. A position on its second half goes back to 4, so the
        // result does not split the character.
        QTest::newRow("inside a surrogate pair")
            << emoji << qsizetype(0) << qsizetype(5) << qsizetype(4);
        QTest::newRow("surrogate pair then CR LF")
            << emoji << qsizetype(0) << qsizetype(14) << qsizetype(13);
        QTest::newRow("accents keep their length")
            << QString::fromUtf8("Què és això?\nRes.") << qsizetype(0) << qsizetype(14)
            << qsizetype(13);
        // The speech binding speaks a NUL as a blank: one for one.
        QTest::newRow("NUL cleaned to a blank")
            << QString::fromUtf8("A\0B.\nC.", 7) << qsizetype(0) << qsizetype(7) << qsizetype(6);
        // The spoken text has 9 units for the box's 8. One past the last is a valid position and
        // maps to the box's size.
        QTest::newRow("end of the text")
            << "Un.\nDos." << qsizetype(0) << qsizetype(9) << qsizetype(8);
        QTest::newRow("beyond the end")
            << "Un.\nDos." << qsizetype(0) << qsizetype(50) << qsizetype(8);
        // A CR without an LF is not widened to two units, so the B stays at 2.
        QTest::newRow("lone CR is one place")
            << "A\rB" << qsizetype(0) << qsizetype(2) << qsizetype(2);
    }
    void boxPosition()
    {
        QFETCH(QString, box);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, spokenPosition);
        QFETCH(qsizetype, boxPosition);
        const ReadingRange range(box, from, box.size());
        QCOMPARE(range.toBox(spokenPosition), boxPosition);
    }

    // With the rules applied: spoken -> text as shown with CR LF -> box.
    void throughTheRules_data()
    {
        QTest::addColumn<qsizetype>("from");
        // A position in the spoken text, and where a stretch that starts
        // (or ends) there is in the box.
        QTest::addColumn<qsizetype>("spokenPosition");
        QTest::addColumn<qsizetype>("boxStart");
        // Letters inside a replacement have no place of their own in the box. A start there moves
        // back to the abbreviation's first letter and an end moves on past its last, so a stretch
        // covers it whole.
        QTest::addColumn<qsizetype>("boxEnd");
        // "La senyora Puig.\r\nEl doctor Vila.": box "La Sra. Puig.\nEl Dr. Vila."
        QTest::newRow("before the first rule")
            << qsizetype(0) << qsizetype(3) << qsizetype(3) << qsizetype(3);
        // "senyora" is spoken from 3 to 10 and stands for "Sra.", from 3 to 7 in the box. Position
        // 6 falls inside, hence start 3 and end 7.
        QTest::newRow("inside a replacement")
            << qsizetype(0) << qsizetype(6) << qsizetype(3) << qsizetype(7);
        QTest::newRow("end of a replacement")
            << qsizetype(0) << qsizetype(10) << qsizetype(7) << qsizetype(7);
        // "senyora" is 3 units longer than "Sra." and the CR adds one: 18 - 4 = 14.
        QTest::newRow("after a replacement and a line end")
            << qsizetype(0) << qsizetype(18) << qsizetype(14) << qsizetype(14);
        // "doctor" adds 3 more over "Dr.": 28 - 7 = 21.
        QTest::newRow("after two replacements")
            << qsizetype(0) << qsizetype(28) << qsizetype(21) << qsizetype(21);
        QTest::newRow("end of the text")
            << qsizetype(0) << qsizetype(33) << qsizetype(26) << qsizetype(26);
        // From "Puig.": "Puig.\r\nEl doctor Vila."
        QTest::newRow("range in the middle")
            << qsizetype(8) << qsizetype(14) << qsizetype(17) << qsizetype(20);
    }
    void throughTheRules()
    {
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, spokenPosition);
        QFETCH(qsizetype, boxStart);
        QFETCH(qsizetype, boxEnd);
        const QString box = QStringLiteral("La Sra. Puig.\nEl Dr. Vila.");
        PronunciationRules rules;
        rules.addText(u"Sra.\tsenyora\nDr.\tdoctor\n", QStringLiteral("rules.tsv"));
        // A rule that did not load would otherwise show up only as a wrong text or position
        // further down.
        QVERIFY(rules.problems().isEmpty());
        const ReadingRange range(box, from, box.size(), rules, u"ca");
        // "Puig." starts at 8 in the box but at 11 in the spoken text, after "La senyora ". The
        // rows use no other start than 0 and 8, so a new one needs its own offset here.
        QCOMPARE(range.spokenText(),
                 QStringLiteral("La senyora Puig.\r\nEl doctor Vila.").mid(from == 0 ? 0 : 11));
        QCOMPARE(range.toBox(spokenPosition), boxStart);
        QCOMPARE(range.toBoxEnd(spokenPosition), boxEnd);
    }

    // A passage of the box in another language is spoken by its language's
    // rules, and its box positions reach its place in the spoken text.
    void passagesByTheirRules_data()
    {
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("whole box")
            << qsizetype(0) << QStringLiteral("El doctor Vila.\r\nDoctor Smith, 2 hours.");
        QTest::newRow("from the passage's middle")
            << qsizetype(17) << QStringLiteral("Smith, 2 hours.");
    }
    void passagesByTheirRules()
    {
        QFETCH(qsizetype, from);
        QFETCH(QString, spoken);
        const QString box = QStringLiteral("El Dr. Vila.\nDr. Smith, 2 h.");
        PronunciationRules rules;
        // The fourth column is the language. The two "Dr." rules differ in their capital, so the
        // spoken text shows which one was used.
        rules.addText(u"Dr.\tdoctor\t\tca\nDr.\tDoctor\t\ten\n2 h\t2 hours\tword\ten\n",
                      QStringLiteral("rules.tsv"));
        QVERIFY(rules.problems().isEmpty());
        // Searching for "Dr." alone would find the Catalan one at 3; the passage starts at 13.
        const qsizetype passage = box.indexOf(u"Dr. Smith");
        // The passage is given as start, length and language in box positions, even when the range
        // starts inside it, as from 17.
        const ReadingRange range(box, from, box.size(), rules, u"ca",
                                 {{passage, box.size() - passage, QStringLiteral("en")}});
        QCOMPARE(range.spokenText(), spoken);
        // From 17 the passage's start lies before the range, so the question begins at the range's
        // own start. For the whole box, 13 and 28 become 17 and 39.
        const QList<qsizetype> at = range.toSpoken({std::max(passage, from), box.size()});
        QCOMPARE(range.spokenText().sliced(at[0], at[1] - at[0]),
                 from <= passage ? QStringLiteral("Doctor Smith, 2 hours.") : spoken);
    }

    void readingStart_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<qsizetype>("caret");
        // A start equal to the box's size means that no word is left to read.
        QTest::addColumn<qsizetype>("start");
        QTest::newRow("inside a word") << "Bon dia." << qsizetype(5) << qsizetype(4);
        QTest::newRow("at a word's start") << "Bon dia." << qsizetype(4) << qsizetype(4);
        // A caret touching the end of "Bon" counts as past it, unlike one inside a word, which
        // goes back to the word's start.
        QTest::newRow("at a word's end: the next word")
            << "Bon dia." << qsizetype(3) << qsizetype(4);
        QTest::newRow("in a run of blanks") << "Bon    dia." << qsizetype(5) << qsizetype(7);
        QTest::newRow("inside a word with a middle dot")
            << QString::fromUtf8("La col·lecció.") << qsizetype(9) << qsizetype(3);
        // The apostrophe does not split the word: from the m at 4 reading starts at the L, not at
        // the h.
        QTest::newRow("after an apostrophe") << "L'home." << qsizetype(4) << qsizetype(0);
        QTest::newRow("inside a number") << "Fa 12,5 graus." << qsizetype(6) << qsizetype(3);
        QTest::newRow("across blank lines") << "Fi.\n\n  Ara." << qsizetype(3) << qsizetype(7);
        QTest::newRow("at a line's start") << "Fi.\nAra." << qsizetype(4) << qsizetype(4);
        QTest::newRow("after the last word: none") << "Fi. " << qsizetype(2) << qsizetype(4);
        QTest::newRow("at the end: none") << "Fi." << qsizetype(3) << qsizetype(3);
        QTest::newRow("beyond the end: none") << "Fi." << qsizetype(9) << qsizetype(3);
    }
    void readingStart()
    {
        QFETCH(QString, box);
        QFETCH(qsizetype, caret);
        QFETCH(qsizetype, start);
        QCOMPARE(ReadingRange::readingStart(box, caret), start);
    }
};

// Runs the slots with a core application and no GUI, so nothing here may need a window.
QTEST_GUILESS_MAIN(TestReadingRange)
#include "tst_readingrange.moc"
