// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/textcleanup.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;

using veltrano::joinHyphenatedLines;

// Checks the clean-up that rejoins words split by a hyphen at the end of a line. A table of inputs
// and expected texts feeds joins(), which puts each row through both the copying and the in-place
// function, so the two must agree. The other two tests have no rows: one shows that text with no
// hyphen comes back untouched, the other cleans a text of fifty million characters in a single
// call and checks the size of the result.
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

    QTest::newRow("hyphen CR LF") << u"exem"_s + h + crlf + u"ple"_s << "exemple";
    QTest::newRow("blanks after the break")
        << u"exem"_s + h + crlf + b + b + b + u"ple"_s << "exemple";
    QTest::newRow("lone CR") << u"exem"_s + h + cr + u"ple"_s << "exemple";
    // A break has to begin with a CR, so a hyphen before a bare LF is ordinary text and both stay.
    QTest::newRow("lone LF is no break")
        << u"exem"_s + h + lf + u"ple"_s << u"exem"_s + h + lf + u"ple"_s;
    QTest::newRow("blank before the break")
        << u"exem"_s + h + b + crlf + u"ple"_s << u"exem"_s + h + b + crlf + u"ple"_s;
    QTest::newRow("tab stays") << u"exem"_s + h + crlf + t + u"ple"_s << u"exem"_s + t + u"ple"_s;
    // The character that follows a join is copied without being looked at. Here the first hyphen
    // and its CR LF go, the second hyphen is copied as plain text, and its own CR LF therefore
    // stays.
    QTest::newRow("joined hyphen not examined")
        << u"a"_s + h + crlf + h + crlf + u"b"_s << u"a"_s + h + crlf + u"b"_s;
    QTest::newRow("empty line's break stays")
        << u"a"_s + h + crlf + crlf + u"b"_s << u"a"_s + crlf + u"b"_s;
    QTest::newRow("double hyphen") << h + h + crlf + u"x"_s << h + u"x"_s;
    QTest::newRow("two joins") << u"x"_s + h + crlf + u"y"_s + h + crlf + u"z"_s << "xyz";
    QTest::newRow("two joins with blanks")
        << u"a"_s + h + crlf + b + u"b"_s + h + crlf + b + u"c"_s << "abc";
    QTest::newRow("ends with one blank") << u"ab"_s + h + crlf + b << "ab";
    // The end of the text is a special case: a single last blank goes, but two or three leave one
    // behind, while the three blanks before "ple" above all go.
    QTest::newRow("ends with two blanks") << u"ab"_s + h + crlf + b + b << u"ab"_s + b;
    QTest::newRow("ends with three blanks") << u"ab"_s + h + crlf + b + b + b << u"ab"_s + b;
    QTest::newRow("ends with CR LF") << u"ab"_s + h + crlf << "ab";
    QTest::newRow("ends with CR") << u"ab"_s + h + cr << "ab";
    QTest::newRow("ends with hyphen") << u"ab"_s + h << u"ab"_s + h;
    QTest::newRow("hyphen CR LF alone") << h + crlf << "";
    QTest::newRow("hyphen CR LF blank") << h + crlf + b << "";
    QTest::newRow("hyphen CR LF two blanks") << h + crlf + b + b << b;
    QTest::newRow("empty") << ""
                           << "";
    // Beyond the list: a hyphen brought in by blanks is not examined either,
    // and other dashes are never hyphens.
    QTest::newRow("hyphen after blanks not examined")
        << u"x"_s + h + crlf + b + b + h + crlf + u"y"_s << u"x"_s + h + crlf + u"y"_s;
    QTest::newRow("en dash and soft hyphen")
        << QStringLiteral("a\u2013\r\nb\u00ad\r\nc") << QStringLiteral("a\u2013\r\nb\u00ad\r\nc");
    // Just one LF belongs to the CR before it, so the second LF survives the join.
    QTest::newRow("CR then LF joined, lone LF after kept")
        << u"a"_s + h + cr + lf + lf + u"b"_s << u"a"_s + lf + u"b"_s;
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
    // The loop can overshoot the target by less than one line, so this room keeps the text from
    // being moved while it grows.
    book.reserve(target + line.size());
    while (book.size() < target)
        book += line;
    QElapsedTimer timer;
    timer.start();
    const QString cleaned = joinHyphenatedLines(book);
    qInfo("cleaned %lld characters in %lld ms", static_cast<long long>(book.size()),
          static_cast<long long>(timer.elapsed()));
    // Each line of 62 characters loses 9: hyphen, CR, LF and three blanks at the first split, then
    // hyphen, CR and LF at the second. The loop adds whole lines, 806452 of them, so this division
    // leaves no remainder.
    const qsizetype lines = book.size() / line.size();
    QCOMPARE(cleaned.size(), book.size() - lines * 9);
    QVERIFY(cleaned.startsWith(
        QStringLiteral("Una paraula tallada al final de la línia, i una altra")));
}

QTEST_GUILESS_MAIN(TestTextCleanup)
#include "tst_textcleanup.moc"
