// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandline.h"

#include <QTest>

using namespace Qt::StringLiterals;

using veltrano::buildCommandLineFile;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
};

void TestCommandLine::build_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no argument") << QStringList{} << QString();
    QTest::newRow("one path") << QStringList{u"/home/ana/llibre.veltrano"_s}
                              << "/home/ana/llibre.veltrano";
    // "a  b" unquoted arrives as two arguments: joined by a single blank.
    QTest::newRow("two unquoted words")
        << QStringList{u"/tmp/el"_s, u"llibre.veltrano"_s} << "/tmp/el llibre.veltrano";
    QTest::newRow("quoted path kept whole")
        << QStringList{u"/tmp/dos  espais/a b.veltrano"_s} << "/tmp/dos  espais/a b.veltrano";
    QTest::newRow("quoted last argument loses its trailing blanks")
        << QStringList{u"/tmp/a"_s, u"b.veltrano   "_s} << "/tmp/a b.veltrano";
    QTest::newRow("trailing control characters go")
        << QStringList{u"/tmp/x.veltrano\t\r\n\x01\x1f"_s} << "/tmp/x.veltrano";
    QTest::newRow("inner control characters stay") << QStringList{u"a\tb"_s, u"c"_s} << "a\tb c";
    QTest::newRow("leading blanks stay") << QStringList{u"  a"_s} << "  a";
    QTest::newRow("empty arguments") << QStringList{u""_s, u""_s} << QString();
    QTest::newRow("empty argument in the middle") << QStringList{u"a"_s, u""_s, u"b"_s} << "a  b";
    QTest::newRow("only blanks") << QStringList{u"   "_s, u" "_s} << QString();
    QTest::newRow("non-breaking space stays") << QStringList{u"a\u00a0"_s} << "a\u00a0";
    QTest::newRow("DEL stays") << QStringList{u"a\x7f"_s} << "a\x7f";
}

void TestCommandLine::build()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QCOMPARE(buildCommandLineFile(args), expected);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
