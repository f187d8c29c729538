// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/piececutting.h"

#include <QTest>

using namespace veltrano;
using namespace Qt::StringLiterals;

namespace {
// A text of the given length made of lower-case words and blanks, with
// sentences ending in a full stop at the given positions (counted from 1):
// each followed by a blank and a capital, as a new sentence starts.
QString fixture(qsizetype length, const QList<qsizetype> &fullStops)
{
    QString text(length, u'a');
    // Blanks land at indexes 4, 11, 18 and so on, so index 9999 is a letter. The rows without full
    // stops therefore expect a cut at 10000 in the middle of a word.
    for (qsizetype i = 4; i < length; i += 7)
        text[i] = u' ';
    for (qsizetype position : fullStops) {
        // Positions count from 1, so a stop at 9500 sits at index 9499 and a piece ending with it
        // is exactly 9500 characters long. A position below 1 would index before the text.
        text[position - 1] = u'.';
        if (position < length)
            text[position] = u' ';
        // The capital matters: a lower-case word after the stop would go on with the sentence, and
        // the stop would no longer offer a place to cut. Both bounds checks let a stop stand at
        // the very end of the text.
        if (position + 1 < length)
            text[position + 1] = u'A';
    }
    return text;
}

// Lower-case words without a full stop, `length` characters of them.
QString words(qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("paraula ");
    // The loop overshoots by up to seven characters, so the cut gives the exact length, possibly
    // in the middle of a word.
    text.truncate(length);
    return text;
}
} // namespace

// The test tables below have columns of this type, which Qt Test stores through the meta-type
// system.
Q_DECLARE_METATYPE(QList<qsizetype>)

class TestPieceCutting : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test and first calls the slot of the same name with
    // _data, if there is one, to fill its table. Renaming one of a pair means renaming the other.
    void cuts_data();
    void cuts();
    void cutsWhereSentencesEnd_data();
    void cutsWhereSentencesEnd();
    void surrogatePairStaysWhole();
    void fileNumberText_data();
    void fileNumberText();
    void headersAndNames_data();
    void headersAndNames();
    void numbersSortInOrder_data();
    void numbersSortInOrder();
    void singleFilePlan();
    void emptyText();
    void chapters_data();
    void chapters();
};

void TestPieceCutting::cuts_data()
{
    // Column names and types must match the QFETCH lines of cuts(), and each row streams its
    // values in this column order.
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QList<qsizetype>>("fullStops");
    QTest::addColumn<QList<qsizetype>>("pieceLengths");

    using L = QList<qsizetype>;
    // A text, or what is left of one, is cut only when it is longer than 11000 characters. At
    // 11000 it stays whole even with a full stop in reach; at 11001 it is cut.
    QTest::newRow("11000 whole") << qsizetype(11000) << L{} << L{11000};
    QTest::newRow("11000 whole despite full stop") << qsizetype(11000) << L{9600} << L{11000};
    QTest::newRow("11001 no stop") << qsizetype(11001) << L{} << L{10000, 1001};
    // Both stops lie one character outside the search window, which runs from 9500 to 10500
    // inclusive, so the cut falls back to 10000. The next two rows put a stop on each edge.
    QTest::newRow("stops at 9499 and 10501")
        << qsizetype(11001) << L{9499, 10501} << L{10000, 1001};
    QTest::newRow("stop at 9500") << qsizetype(11001) << L{9500} << L{9500, 1501};
    QTest::newRow("stop at 10500") << qsizetype(11001) << L{10500} << L{10500, 501};
    // The first stop in the window wins, although both are 200 characters from 10000. The 10200
    // characters left are under the limit and stay whole.
    QTest::newRow("two stops in the window")
        << qsizetype(20000) << L{9800, 10200} << L{9800, 10200};
    QTest::newRow("two and a half without stops")
        << qsizetype(25000) << L{} << L{10000, 10000, 5000};
    // After the first 10000, exactly 11000 remain, so no third piece of 1000 is made.
    QTest::newRow("last piece up to 11000") << qsizetype(21000) << L{} << L{10000, 11000};
    QTest::newRow("short") << qsizetype(1) << L{} << L{1};
}

void TestPieceCutting::cuts()
{
    QFETCH(qsizetype, length);
    QFETCH(QList<qsizetype>, fullStops);
    QFETCH(QList<qsizetype>, pieceLengths);
    const QString text = fixture(length, fullStops);
    const QList<TextPiece> pieces = cutIntoPieces(text);
    QList<qsizetype> lengths;
    qsizetype offset = 0;
    for (const TextPiece &piece : pieces) {
        // Each piece must start where the one before it ended. As the expected lengths add up to
        // the text's length, the pieces cover it without gaps or overlaps.
        QCOMPARE(piece.offset, offset);
        offset += piece.length;
        lengths.append(piece.length);
    }
    QCOMPARE(lengths, pieceLengths);
}

void TestPieceCutting::cutsWhereSentencesEnd_data()
{
    QTest::addColumn<QString>("sentences");
    // The part of `sentences` that ends the first piece.
    QTest::addColumn<QString>("ending");

    // The stop in 3.5 has a digit right after it instead of a blank, so the search goes on to the
    // stop after "llarg".
    QTest::newRow("a decimal point ends nothing")
        << u"Fa 3.5 metres de llarg. Fi."_s << u"Fa 3.5 metres de llarg."_s;
    QTest::newRow("the closing quote goes with its sentence")
        << u"Va dir: «Demà.» Després. Fi."_s << u"Va dir: «Demà.»"_s;
    QTest::newRow("a quoted full stop, then who said it")
        << u"«Anem a dormir.», va dir la mare. Fi."_s << u"«Anem a dormir.», va dir la mare."_s;
    QTest::newRow("a quoted question, then who asked it")
        << u"«Què farem demà?», preguntava la nena. Fi."_s
        << u"«Què farem demà?», preguntava la nena."_s;
    QTest::newRow("a question ends a sentence") << u"Què farem? Res. Fi."_s << u"Què farem?"_s;
    QTest::newRow("an exclamation inside brackets")
        << u"(Quina sort!) I prou. Fi."_s << u"(Quina sort!)"_s;
    QTest::newRow("an ellipsis stays whole") << u"I després... Res. Fi."_s << u"I després..."_s;
    // The stop of "etc." is followed by a lower-case word, so the piece runs on to the one after
    // "prunes".
    QTest::newRow("a lower-case word goes on with the sentence")
        << u"Pomes, peres, etc. i prunes. Fi."_s << u"Pomes, peres, etc. i prunes."_s;
    // The heading has no closing mark; the empty line alone ends it, and the line breaks are not
    // part of the piece.
    QTest::newRow("a blank line ends a paragraph")
        << u"Títol sense punt\n\nText. Fi."_s << u"Títol sense punt"_s;
}

// The piece ends where the sentence rule of the voices and subtitles says
// the first sentence in the search window ends.
void TestPieceCutting::cutsWhereSentencesEnd()
{
    QFETCH(QString, sentences);
    QFETCH(QString, ending);
    // The padding has no full stop and puts the sentences 100 characters past the start of the
    // search window, so the first sentence end found is the one under test. The 3000 characters
    // after them make the text long enough to be cut.
    const QString before = words(PieceSearchFirst + 100) + u' ';
    const QString text = before + sentences + u' ' + words(3000);
    const QList<TextPiece> pieces = cutIntoPieces(text);
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(text.mid(before.size(), pieces[0].length - before.size()), ending);
    QCOMPARE(pieces[1].offset, pieces[0].length);
    QCOMPARE(pieces[1].length, text.size() - pieces[0].length);
}

void TestPieceCutting::surrogatePairStaysWhole()
{
    // At 11001 characters without a stop the cut would fall at 10000, between the two halves of
    // the emoji. The piece takes one more character instead, leaving 1000. The emoji is two code
    // units replacing two, so the total length does not change.
    QString text = fixture(11001, {});
    const QString emoji = QStringLiteral("\U0001F600");
    text.replace(9999, 2, emoji); // high half at position 10000
    const QList<TextPiece> pieces = cutIntoPieces(text);
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(pieces[0].length, qsizetype(10001));
    QVERIFY(text.mid(0, pieces[0].length).endsWith(emoji));
    QCOMPARE(pieces[1].length, qsizetype(1000));
}

void TestPieceCutting::fileNumberText_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("expected");
    // Numbers are padded to at least four digits and never shortened: 12 gives 0012, while 10000
    // keeps its five digits.
    QTest::newRow("1") << 1 << "0001";
    QTest::newRow("12") << 12 << "0012";
    QTest::newRow("999") << 999 << "0999";
    QTest::newRow("9999") << 9999 << "9999";
    QTest::newRow("10000") << 10000 << "10000";
}

void TestPieceCutting::fileNumberText()
{
    QFETCH(int, counter);
    QFETCH(QString, expected);
    // The namespace is needed: inside this class the plain name finds the test slot, which takes
    // no arguments.
    QCOMPARE(veltrano::fileNumberText(counter), expected);
}

void TestPieceCutting::headersAndNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("header");
    QTest::newRow("first") << "sensenom" << 1 << "sensenom0001"
                           << "sensenom. 1.\n\r";
    // The file name carries the padded number, 0012, but the spoken header the plain one, 12.
    QTest::newRow("twelfth") << "sensenom" << 12 << "sensenom0012"
                             << "sensenom. 12.\n\r";
    QTest::newRow("10000th") << "sensenom" << 10000 << "sensenom10000"
                             << "sensenom. 10000.\n\r";
    QTest::newRow("9999th") << "sensenom" << 9999 << "sensenom9999"
                            << "sensenom. 9999.\n\r";
    QTest::newRow("accents and blanks") << "La plaça" << 3 << "La plaça0003"
                                        << "La plaça. 3.\n\r";
}

void TestPieceCutting::headersAndNames()
{
    QFETCH(QString, name);
    QFETCH(int, counter);
    QFETCH(QString, baseName);
    QFETCH(QString, header);
    QCOMPARE(spokenHeader(name, counter), header);
    // The plan gives the same names and headers, piece after piece.
    const QString text(qsizetype(counter) * 10000, u'x');
    // Without full stops, a text of counter times 10000 characters gives exactly counter pieces,
    // so the last file is the one under test. For 12, it starts at 110000.
    const QList<PlannedFile> plan = planConversion(text, name, false);
    QCOMPARE(plan.size(), counter);
    QCOMPARE(plan.last().baseName, baseName);
    QCOMPARE(plan.last().header, header);
    QCOMPARE(plan.last().offset, qsizetype(counter - 1) * 10000);
    QCOMPARE(plan.last().length, qsizetype(10000));
}

void TestPieceCutting::numbersSortInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("9,999 pieces: four digits") << 9999 << "n0001"
                                               << "n9999";
    // The width follows the number of files in the plan, not each file's own number. With four
    // digits, n10000 would sort before n9999; with five for all, n09999 comes before n10000.
    QTest::newRow("10,000 pieces: five digits for all") << 10000 << "n00001"
                                                        << "n10000";
    QTest::newRow("10,001 pieces") << 10001 << "n00001"
                                   << "n10001";
}

void TestPieceCutting::numbersSortInOrder()
{
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QList<PlannedFile> plan =
        planConversion(QString(qsizetype(count) * 10000, u'x'), QStringLiteral("n"), false);
    QCOMPARE(plan.size(), count);
    QCOMPARE(plan.first().baseName, first);
    QCOMPARE(plan.last().baseName, last);
    // A file manager or player sorting by name keeps the text's order.
    QStringList names;
    for (const PlannedFile &file : plan)
        names.append(file.baseName + QStringLiteral(".mp3"));
    QStringList sorted = names;
    // This sort compares character codes, not numeric values, so only equal widths keep the order.
    sorted.sort();
    QVERIFY(sorted == names);
}

void TestPieceCutting::singleFilePlan()
{
    // This text would otherwise be cut at the stop at 9600. A single file takes it whole, with the
    // bare name and no header.
    const QString text = fixture(30000, {9600});
    const QList<PlannedFile> plan = planConversion(text, QStringLiteral("sensenom"), true);
    QCOMPARE(plan.size(), 1);
    QCOMPARE(plan[0].baseName, QStringLiteral("sensenom"));
    QVERIFY(plan[0].header.isEmpty());
    QCOMPARE(plan[0].offset, qsizetype(0));
    QCOMPARE(plan[0].length, qsizetype(30000));
}

void TestPieceCutting::emptyText()
{
    // An empty text gives no files at all, so a caller may not count on a first one. The
    // single-file plan still has its one file, of length 0.
    QVERIFY(planConversion(QString(), QStringLiteral("sensenom"), false).isEmpty());
    const QList<PlannedFile> single = planConversion(QString(), QStringLiteral("sensenom"), true);
    QCOMPARE(single.size(), 1);
    QCOMPARE(single[0].length, qsizetype(0));
}

void TestPieceCutting::chapters_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QList<qsizetype>>("fullStops");
    QTest::addColumn<QList<qsizetype>>("chapterStarts");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("single");
    // Each file as "offset+length" and, when it lies in a chapter,
    // "@chapter.part".
    QTest::addColumn<QString>("files");

    using L = QList<qsizetype>;
    QTest::newRow("no chapters: cut as without the option")
        << qsizetype(25000) << L{} << L{} << true << false << "0+10000 10000+10000 20000+5000";
    QTest::newRow("short chapters, the first at offset 0")
        << qsizetype(3000) << L{} << L{0, 1000, 2500} << true << false
        << "0+1000@0.1 1000+1500@1.1 2500+500@2.1";
    // The first 500 characters lie in no chapter, so that file has no "@" part, and chapter
    // numbers still count from 0.
    QTest::newRow("text before the first chapter is a file of its own")
        << qsizetype(3000) << L{} << L{500, 2000} << true << false
        << "0+500 500+1500@0.1 2000+1000@1.1";
    QTest::newRow("a long chapter is cut by the usual rule")
        << qsizetype(30000) << L{} << L{0, 5000} << true << false
        << "0+5000@0.1 5000+10000@1.1 15000+10000@1.2 25000+5000@1.3";
    QTest::newRow("a chapter of 11,000 stays whole")
        << qsizetype(12000) << L{} << L{0, 11000} << true << false << "0+11000@0.1 11000+1000@1.1";
    // The stop at 10600 is 9600 characters into its chapter, inside the window; counted from the
    // start of the text it would be past 10500. The 11400 left are then cut into 10000 and 1400.
    QTest::newRow("the full stop is searched from the chapter's start")
        << qsizetype(22000) << L{10600} << L{0, 1000} << true << false
        << "0+1000@0.1 1000+9600@1.1 10600+10000@1.2 20600+1400@1.3";
    // A file belongs to the chapter in which it starts. The file at 10000 is in the chapter that
    // began at 5000, inside the file before it, so it counts as that chapter's part 2. Likewise
    // the file at 20000 is part 2 of the chapter from 12000.
    QTest::newRow("without the option: cut as today, chapters only placed")
        << qsizetype(25000) << L{} << L{0, 5000, 12000} << false << false
        << "0+10000@0.1 10000+10000@1.2 20000+5000@2.2";
    QTest::newRow("single file wins")
        << qsizetype(25000) << L{} << L{0, 5000} << true << true << "0+25000@0.1";
    // Only 0 and 3000 count: 2000 goes backwards, the second 3000 repeats, 5000 is the text's
    // length and -1 lies before it.
    QTest::newRow("starts out of order or past the text start no chapter")
        << qsizetype(5000) << L{} << L{0, 3000, 2000, 3000, 5000, -1} << true << false
        << "0+3000@0.1 3000+2000@1.1";
}

void TestPieceCutting::chapters()
{
    QFETCH(qsizetype, length);
    QFETCH(QList<qsizetype>, fullStops);
    QFETCH(QList<qsizetype>, chapterStarts);
    QFETCH(bool, split);
    QFETCH(bool, single);
    QFETCH(QString, files);
    const QString name = QStringLiteral("Llibre");
    const QList<PlannedFile> plan =
        planConversion(fixture(length, fullStops), name, single, chapterStarts, split);
    QStringList described;
    for (const PlannedFile &file : plan) {
        QString text = QStringLiteral("%1+%2").arg(file.offset).arg(file.length);
        // A negative chapter marks a file outside all chapters, and its part must then be 0; parts
        // inside a chapter count from 1.
        if (file.chapter >= 0)
            text += QStringLiteral("@%1.%2").arg(file.chapter).arg(file.partOfChapter);
        else
            QCOMPARE(file.partOfChapter, 0);
        described.append(text);
    }
    QCOMPARE(described.join(u' '), files);
    // Names, headers and numbers run on across chapters as without them.
    for (qsizetype i = 0; !single && i < plan.size(); ++i) {
        QCOMPARE(plan[i].number, int(i + 1));
        // The plans here have at most four files, so the four-digit form holds; a plan of 10000 or
        // more would use wider numbers.
        QCOMPARE(plan[i].baseName, name + veltrano::fileNumberText(int(i + 1)));
        QCOMPARE(plan[i].header, spokenHeader(name, int(i + 1)));
    }
    // A single file is not numbered: its number is 0, which the numbered files, counted from 1,
    // never have.
    if (single) {
        QCOMPARE(plan.first().baseName, name);
        QVERIFY(plan.first().header.isEmpty());
        QCOMPARE(plan.first().number, 0);
    }
}

// The tests need no window system, so a core application is enough. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestPieceCutting)
#include "tst_piececutting.moc"
