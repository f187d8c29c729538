// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line of veltrano-convert, written into a temporary file with
// a clock the test sets, for a run whose pieces were partly kept from an
// earlier one.
#include "cli/progressline.h"

#include <QTest>

#include <cstdio>

using veltrano::ProgressLine;

class TestProgressLine : public QObject
{
    Q_OBJECT

private slots:
    void timeLeftCountsOnlySpokenPieces_data();
    void timeLeftCountsOnlySpokenPieces();
};

void TestProgressLine::timeLeftCountsOnlySpokenPieces_data()
{
    // Four pieces of 2,500 characters: K for one kept from an earlier run,
    // S for one spoken now. Every piece starts when the clock says `elapsed`.
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("nothing kept") << "SSSS" << 10000
                                  << QStringList{"piece 1 of 4, 0%",
                                                 "piece 2 of 4, 25%, about 0:30 left",
                                                 "piece 3 of 4, 50%, about 0:10 left",
                                                 "piece 4 of 4, 75%, about 0:03 left"};
    // 2,500 characters spoken in 10 s, 2,500 left: 10 s more, not 3.
    QTest::newRow("first half kept")
        << "KKSS" << 10000
        << QStringList{"piece 1 of 4, 0%", "piece 2 of 4, 25%", "piece 3 of 4, 50%",
                       "piece 4 of 4, 75%, about 0:10 left"};
    QTest::newRow("middle kept") << "SKKS" << 10000
                                 << QStringList{"piece 1 of 4, 0%",
                                                "piece 2 of 4, 25%, about 0:30 left",
                                                "piece 3 of 4, 50%, about 0:20 left",
                                                "piece 4 of 4, 75%, about 0:10 left"};
    // Nothing spoken yet: no pace to reckon with, so no time is promised.
    QTest::newRow("all kept but the last") << "KKKS" << 10000
                                           << QStringList{"piece 1 of 4, 0%", "piece 2 of 4, 25%",
                                                          "piece 3 of 4, 50%", "piece 4 of 4, 75%"};
    QTest::newRow("slow, first kept")
        << "KSSS" << 200000
        << QStringList{"piece 1 of 4, 0%", "piece 2 of 4, 25%",
                       "piece 3 of 4, 50%, about 6:40 left", "piece 4 of 4, 75%, about 1:40 left"};
}

void TestProgressLine::timeLeftCountsOnlySpokenPieces()
{
    QFETCH(QString, pieces);
    QFETCH(int, elapsed);
    QFETCH(QStringList, lines);
    constexpr qsizetype PieceLength = 2500;

    std::FILE *out = std::tmpfile();
    QVERIFY(out);
    {
        ProgressLine progress(PieceLength * pieces.size(), out, [elapsed] { return elapsed; });
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            progress.pieceStarted(int(i), int(pieces.size()), i * PieceLength);
            if (pieces.at(i) == QLatin1Char('K'))
                progress.pieceKept(PieceLength);
        }
        progress.finish();
    }
    std::rewind(out);
    QByteArray written;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        written.append(buffer, qsizetype(n));
    std::fclose(out);

    // Each line overwrites the one before: carriage return, text, clear to
    // the end; the finish clears the line.
    QStringList shown = QString::fromUtf8(written).split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    QCOMPARE(shown.takeLast(), QStringLiteral("\033[K"));
    for (QString &line : shown) {
        QVERIFY2(line.endsWith(QLatin1String("\033[K")), qPrintable(line));
        line.chop(3);
    }
    QCOMPARE(shown, lines);
}

QTEST_GUILESS_MAIN(TestProgressLine)
#include "tst_progressline.moc"
