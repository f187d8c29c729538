// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/textcleanup.h"

#include <QElapsedTimer>
#include <QTest>

using veltrano::joinHyphenatedLines;

class TestTextCleanup : public QObject
{
    Q_OBJECT
private slots:
    void joins_data();
    void joins();
    void textWithoutHyphensIsUnchanged();
    void wholeBookInOnePass();
};

void TestTextCleanup::joins_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const QString h = QStringLiteral("-");
    const QString b = QStringLiteral(" ");
    const QString t = QStringLiteral("\t");
    const QString cr = QStringLiteral("\r");
    const QString lf = QStringLiteral("\n");
    const QString crlf = cr + lf;

    QTest::newRow("hyphen CR LF") << "exem" + h + crlf + "ple"
                                  << "exemple";
    QTest::newRow("blanks after the break") << "exem" + h + crlf + b + b + b + "ple"
                                            << "exemple";
    QTest::newRow("lone CR") << "exem" + h + cr + "ple"
                             << "exemple";
    QTest::newRow("lone LF is no break") << "exem" + h + lf + "ple"
                                         << "exem" + h + lf + "ple";
    QTest::newRow("blank before the break") << "exem" + h + b + crlf + "ple"
                                            << "exem" + h + b + crlf + "ple";
    QTest::newRow("tab stays") << "exem" + h + crlf + t + "ple"
                               << "exem" + t + "ple";
    QTest::newRow("joined hyphen not examined") << "a" + h + crlf + h + crlf + "b"
                                                << "a" + h + crlf + "b";
    QTest::newRow("empty line's break stays") << "a" + h + crlf + crlf + "b"
                                              << "a" + crlf + "b";
    QTest::newRow("double hyphen") << h + h + crlf + "x" << h + "x";
    QTest::newRow("two joins") << "x" + h + crlf + "y" + h + crlf + "z"
                               << "xyz";
    QTest::newRow("two joins with blanks") << "a" + h + crlf + b + "b" + h + crlf + b + "c"
                                           << "abc";
    QTest::newRow("ends with one blank") << "ab" + h + crlf + b << "ab";
    QTest::newRow("ends with two blanks") << "ab" + h + crlf + b + b << "ab" + b;
    QTest::newRow("ends with three blanks") << "ab" + h + crlf + b + b + b << "ab" + b;
    QTest::newRow("ends with CR LF") << "ab" + h + crlf << "ab";
    QTest::newRow("ends with CR") << "ab" + h + cr << "ab";
    QTest::newRow("ends with hyphen") << "ab" + h << "ab" + h;
    QTest::newRow("hyphen CR LF alone") << h + crlf << "";
    QTest::newRow("hyphen CR LF blank") << h + crlf + b << "";
    QTest::newRow("hyphen CR LF two blanks") << h + crlf + b + b << b;
    QTest::newRow("empty") << ""
                           << "";
    // Beyond the list: a hyphen brought in by blanks is not examined either,
    // and other dashes are never hyphens.
    QTest::newRow("hyphen after blanks not examined") << "x" + h + crlf + b + b + h + crlf + "y"
                                                      << "x" + h + crlf + "y";
    QTest::newRow("en dash and soft hyphen")
        << QStringLiteral("a\u2013\r\nb\u00ad\r\nc") << QStringLiteral("a\u2013\r\nb\u00ad\r\nc");
    QTest::newRow("CR then LF joined, lone LF after kept") << "a" + h + cr + lf + lf + "b"
                                                           << "a" + lf + "b";
}

void TestTextCleanup::joins()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(joinHyphenatedLines(input), expected);
    QString inPlace = input;
    veltrano::joinHyphenatedLinesInPlace(inPlace);
    QCOMPARE(inPlace, expected);
}

void TestTextCleanup::textWithoutHyphensIsUnchanged()
{
    const QString text =
        QString::fromUtf8("Però l'àvia\r\ndeia: \"sí\"\r\n\r\n  i\tprou. \u20ac\U0001F600");
    QCOMPARE(joinHyphenatedLines(text), text);
}

void TestTextCleanup::wholeBookInOnePass()
{
    // A quadratic clean-up would never finish here; a linear one takes about
    // a second for 100 MB. The figure itself is for the log, not a limit.
    const QString line =
        QStringLiteral("Una paraula tallada al final de la lí-\r\n   nia, i una altra-\r\n");
    QString book;
    const qsizetype target = 50'000'000;
    book.reserve(target + line.size());
    while (book.size() < target)
        book += line;
    QElapsedTimer timer;
    timer.start();
    const QString cleaned = joinHyphenatedLines(book);
    qInfo("cleaned %lld characters in %lld ms", static_cast<long long>(book.size()),
          static_cast<long long>(timer.elapsed()));
    const qsizetype lines = book.size() / line.size();
    QCOMPARE(cleaned.size(), book.size() - lines * 9);
    QVERIFY(cleaned.startsWith(
        QStringLiteral("Una paraula tallada al final de la línia, i una altra")));
}

QTEST_GUILESS_MAIN(TestTextCleanup)
#include "tst_textcleanup.moc"
