// SPDX-License-Identifier: GPL-3.0-or-later
// From a position in the text handed to speech back to the text box.

#include "ui/readingrange.h"

#include <QTest>

using namespace veltrano;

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
        QTest::newRow("between CR and LF")
            << "Un.\nDos." << qsizetype(0) << qsizetype(4) << qsizetype(3);
        QTest::newRow("after two blank lines")
            << "A.\n\n\nB." << qsizetype(0) << qsizetype(8) << qsizetype(5);
        QTest::newRow("range in the middle")
            << "Un.\nDos.\nTres." << qsizetype(4) << qsizetype(6) << qsizetype(9);
        // "Riu 😀 ara.\r\nFi.": the emoji takes two units in both texts.
        QTest::newRow("after a surrogate pair")
            << emoji << qsizetype(0) << qsizetype(7) << qsizetype(7);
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
        QTest::newRow("end of the text")
            << "Un.\nDos." << qsizetype(0) << qsizetype(9) << qsizetype(8);
        QTest::newRow("beyond the end")
            << "Un.\nDos." << qsizetype(0) << qsizetype(50) << qsizetype(8);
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
};

QTEST_GUILESS_MAIN(TestReadingRange)
#include "tst_readingrange.moc"
