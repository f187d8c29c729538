// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/piececutting.h"

#include <QTest>

using namespace veltrano;

namespace {
// A text of the given length made of letters and blanks, with full stops at
// the given positions (counted from 1).
QString fixture(qsizetype length, const QList<qsizetype> &fullStops)
{
    QString text(length, u'a');
    for (qsizetype i = 4; i < length; i += 7)
        text[i] = u' ';
    for (qsizetype position : fullStops)
        text[position - 1] = u'.';
    return text;
}
} // namespace

Q_DECLARE_METATYPE(QList<qsizetype>)

class TestPieceCutting : public QObject
{
    Q_OBJECT
private slots:
    void cuts_data();
    void cuts();
    void surrogatePairStaysWhole();
    void fileNumberText_data();
    void fileNumberText();
    void headersAndNames_data();
    void headersAndNames();
    void numbersSortInOrder_data();
    void numbersSortInOrder();
    void singleFilePlan();
    void emptyText();
};

void TestPieceCutting::cuts_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QList<qsizetype>>("fullStops");
    QTest::addColumn<QList<qsizetype>>("pieceLengths");

    using L = QList<qsizetype>;
    QTest::newRow("11000 whole") << qsizetype(11000) << L{} << L{11000};
    QTest::newRow("11000 whole despite full stop") << qsizetype(11000) << L{9600} << L{11000};
    QTest::newRow("11001 no stop") << qsizetype(11001) << L{} << L{10000, 1001};
    QTest::newRow("stops at 9499 and 10501")
        << qsizetype(11001) << L{9499, 10501} << L{10000, 1001};
    QTest::newRow("stop at 9500") << qsizetype(11001) << L{9500} << L{9500, 1501};
    QTest::newRow("stop at 10500") << qsizetype(11001) << L{10500} << L{10500, 501};
    QTest::newRow("two stops in the window")
        << qsizetype(20000) << L{9800, 10200} << L{9800, 10200};
    QTest::newRow("two and a half without stops")
        << qsizetype(25000) << L{} << L{10000, 10000, 5000};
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
        QCOMPARE(piece.offset, offset);
        offset += piece.length;
        lengths.append(piece.length);
    }
    QCOMPARE(lengths, pieceLengths);
}

void TestPieceCutting::surrogatePairStaysWhole()
{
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
    sorted.sort();
    QVERIFY(sorted == names);
}

void TestPieceCutting::singleFilePlan()
{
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
    QVERIFY(planConversion(QString(), QStringLiteral("sensenom"), false).isEmpty());
    const QList<PlannedFile> single = planConversion(QString(), QStringLiteral("sensenom"), true);
    QCOMPARE(single.size(), 1);
    QCOMPARE(single[0].length, qsizetype(0));
}

QTEST_GUILESS_MAIN(TestPieceCutting)
#include "tst_piececutting.moc"
