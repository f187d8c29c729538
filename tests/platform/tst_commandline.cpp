// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandline.h"

#include <QTest>

using namespace Qt::StringLiterals;

using veltrano::buildCommandLineFile;
using veltrano::CommandLine;
using veltrano::parseCommandLine;

// Checks how the program's arguments turn into an action and one file path. buildCommandLineFile()
// is tested by itself on the joining and trimming of words, then parseCommandLine() on options and
// the path left beside them; each row pairs a list of arguments with the expected outcome. The
// enumeration is declared to Qt's meta-type system so that it can serve as a column of the parse
// rows.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void parse_data();
    void parse();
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
    // The cut at the end takes blanks and the control characters below them and nothing higher:
    // the rows for the non-breaking space and DEL keep their last character.
    QTest::newRow("trailing control characters go")
        << QStringList{u"/tmp/x.veltrano\t\r\n\x01\x1f"_s} << "/tmp/x.veltrano";
    QTest::newRow("inner control characters stay") << QStringList{u"a\tb"_s, u"c"_s} << "a\tb c";
    QTest::newRow("leading blanks stay") << QStringList{u"  a"_s} << "  a";
    // Joining two empty words leaves one blank, which the trimming then removes, so the trimming
    // has to come after the joining.
    QTest::newRow("empty arguments") << QStringList{u""_s, u""_s} << QString();
    // An empty argument still gets a blank on each side, hence the two blanks between a and b.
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

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");
    using Action = CommandLine::Action;

    QTest::newRow("nothing") << QStringList{} << Action::Run << QString();
    QTest::newRow("a file") << QStringList{"/tmp/el", "llibre.veltrano"} << Action::Run
                            << "/tmp/el llibre.veltrano";
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << QString();
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << Action::Version << QString();
    // An option counts even after a file name, and the words before it are then dropped: the file
    // comes back empty.
    QTest::newRow("option after a file")
        << QStringList{"a.veltrano", "--help"} << Action::Help << QString();
    QTest::newRow("the first option decides")
        << QStringList{"--version", "--help"} << Action::Version << QString();
    QTest::newRow("-- makes an option a file")
        << QStringList{"--", "--help"} << Action::Run << "--help";
    // The -- ends the search for options and is itself removed, so -v becomes part of the path.
    // The words before it are kept.
    QTest::newRow("-- inside a file's words")
        << QStringList{"el", "--", "-v"} << Action::Run << "el -v";
    // Once options are off, a second -- is a word like any other.
    QTest::newRow("only the first -- goes")
        << QStringList{"--", "a", "--"} << Action::Run << "a --";
    // An option has to match the whole argument; one that merely begins like it is a file name.
    QTest::newRow("an option's look-alike is a file")
        << QStringList{"--help.veltrano"} << Action::Run << "--help.veltrano";
    QTest::newRow("other dashes are a file") << QStringList{"-x", "-"} << Action::Run << "-x -";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    const CommandLine command = parseCommandLine(args);
    QCOMPARE(command.action, action);
    QCOMPARE(command.file, file);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
