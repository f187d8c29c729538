// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"
#include "conversion/audioformat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

using namespace veltrano;

// Test data travels through QMetaType, so the types used as columns below are declared to it.
Q_DECLARE_METATYPE(Options::Action)
Q_DECLARE_METATYPE(Notes)
Q_DECLARE_METATYPE(OutputFormat)
Q_DECLARE_METATYPE(SubtitleFormat)
Q_DECLARE_METATYPE(QList<veltrano::ChapterRange>)

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs each slot with the one of the same name ending in _data and runs it once for
    // each row, so the two names must change together.
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void splitChapters_data();
    void splitChapters();
    void subtitles_data();
    void subtitles();
    void notes_data();
    void notes();
    void pauses_data();
    void pauses();
    void bookFormats_data();
    void bookFormats();
    void registeredFormats_data();
    void registeredFormats();
    void documentedFormats_data();
    void documentedFormats();
    void chapterChoice_data();
    void chapterChoice();
    void levelOption_data();
    void levelOption();
};

namespace {
// Stands for "no speed given". It lies outside the accepted -10 to 10, so no parsed speed can be
// mistaken for it.
constexpr int NoRate = 99;
// Stands for "no voice given", which has to differ from an empty voice: the row "empty voice asked
// for" expects "" and not this.
const QString NoVoice = QStringLiteral("<none>");
} // namespace

// Each row gives a command line without the program's name and what it must be parsed into. The
// stored voice is expected to be used only where neither --voice nor --rate is given.
void TestOptions::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Options::Action>("action");
    QTest::addColumn<QString>("name");
    // Relative to the current folder; empty for actions without an input.
    QTest::addColumn<QString>("baseFolder");
    QTest::addColumn<bool>("toMp3");
    QTest::addColumn<bool>("singleFile");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("storedVoice");

    using A = Options::Action;
    // Only the last extension is taken off: "el llibre.v2.txt" gives "el llibre.v2". The folder of
    // the input becomes the base folder.
    QTest::newRow("file") << QStringList{u"books/el llibre.v2.txt"_s} << A::Convert
                          << "el llibre.v2"
                          << "books" << true << false << NoVoice << NoRate << true;
    QTest::newRow("no extension") << QStringList{u"/tmp/conte"_s} << A::Convert << "conte"
                                  << "/tmp" << true << false << NoVoice << NoRate << true;
    // Standard input has no file name, so a fixed name is expected, and the current folder as
    // base.
    QTest::newRow("standard input") << QStringList{u"-"_s} << A::Convert << "sensenom"
                                    << "." << true << false << NoVoice << NoRate << true;
    // The "-10" after --rate must be taken as its value and not as an option of its own. With
    // --output-dir the base folder is "out" and no longer the folder of the input.
    QTest::newRow("every option") << QStringList{u"--wav"_s,   u"--single"_s,     u"--name"_s,
                                                 u"Nom"_s,     u"--output-dir"_s, u"out"_s,
                                                 u"--voice"_s, u"Anna"_s,         u"--rate"_s,
                                                 u"-10"_s,     u"a.txt"_s}
                                  << A::Convert << "Nom"
                                  << "out" << false << true << "Anna" << -10 << false;
    // A speed alone still leaves the stored voice aside, as a voice alone
    // leaves the stored speed.
    QTest::newRow("rate only") << QStringList{u"--rate"_s, u"+7"_s, u"a.txt"_s} << A::Convert << "a"
                               << "." << true << false << NoVoice << 7 << false;
    // Leading zeros are read as decimal, so 007 is simply 7.
    QTest::newRow("rate 007") << QStringList{u"--rate"_s, u"007"_s, u"a.txt"_s} << A::Convert << "a"
                              << "." << true << false << NoVoice << 7 << false;
    // An empty voice is still a voice asked for: the option holds "" and the stored voice is left
    // aside.
    QTest::newRow("empty voice asked for")
        << QStringList{u"--voice"_s, u""_s, u"a.txt"_s} << A::Convert << "a"
        << "." << true << false << "" << NoRate << false;
    // The parser passes an empty name on without an error; "a" from the file name must not take
    // its place, or the caller could not tell that the name was given empty.
    QTest::newRow("empty name is the driver's to refuse")
        << QStringList{u"--name"_s, u""_s, u"a.txt"_s} << A::Convert << ""
        << "." << true << false << NoVoice << NoRate << true;
    QTest::newRow("plan") << QStringList{u"--plan"_s, u"a.txt"_s} << A::Plan << "a"
                          << "." << true << false << NoVoice << NoRate << true;
    // Actions that need no input leave both name and base folder empty.
    QTest::newRow("list voices, no file needed")
        << QStringList{u"--list-voices"_s} << A::ListVoices << ""
        << "" << true << false << NoVoice << NoRate << true;
    QTest::newRow("help wins over a missing file")
        << QStringList{u"--help"_s} << A::ShowHelp << ""
        << "" << true << false << NoVoice << NoRate << true;
    // The speed "fast" would be refused in a conversion, but --version is answered before it is
    // checked. The list of voices behaves differently: see the last row of refuses_data().
    QTest::newRow("version") << QStringList{u"--version"_s, u"--rate"_s, u"fast"_s}
                             << A::ShowVersion << ""
                             << "" << true << false << NoVoice << NoRate << true;
}

void TestOptions::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(Options::Action, action);
    QFETCH(QString, name);
    QFETCH(QString, baseFolder);
    QFETCH(bool, toMp3);
    QFETCH(bool, singleFile);
    QFETCH(QString, voice);
    QFETCH(int, rate);
    QFETCH(bool, storedVoice);

    // The program's name goes first, as in the arguments of a real process, and the rows leave it
    // out.
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    // This comes before the first use of options->, since a failed Result holds an error and no
    // options to look at.
    QVERIFY2(options.ok(), qPrintable(options.error()));
    QCOMPARE(options->action, action);
    QCOMPARE(options->name, name);
    // A relative folder is resolved against the current one and cleaned, so "." becomes the
    // current folder itself, while "/tmp" stays as it is. An empty column asks for an empty string
    // and not for the current folder.
    QCOMPARE(options->baseFolder,
             baseFolder.isEmpty() ? QString()
                                  : QDir::cleanPath(QDir::current().absoluteFilePath(baseFolder)));
    QCOMPARE(options->format, toMp3 ? OutputFormat::Mp3 : OutputFormat::Wav);
    QCOMPARE(options->singleFile, singleFile);
    QCOMPARE(options->voice.value_or(NoVoice), voice);
    QCOMPARE(options->rate.value_or(NoRate), rate);
    QCOMPARE(options->useStoredVoice(), storedVoice);
    // The exit codes are part of the help, so their list is sampled along with an option's name.
    if (action == Options::Action::ShowHelp) {
        QVERIFY(options->helpText.contains(QStringLiteral("--list-voices")));
        QVERIFY(options->helpText.contains(QStringLiteral("4  speech or output error")));
    }
}

// Each row gives a command line and the whole message it must be refused with. The messages are
// compared word for word, so a change of wording in the parser needs the same change here.
void TestOptions::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("no file") << QStringList() << "no input file given (see --help).";
    QTest::newRow("chapters of two books")
        << QStringList{u"--list-chapters"_s, u"a.epub"_s, u"b.epub"_s}
        << "--list-chapters takes a single book, not several.";
    QTest::newRow("words of two books") << QStringList{u"--check"_s, u"a.epub"_s, u"b.epub"_s}
                                        << "--check takes a single book, not several.";
    // Chapters count from 1, so 0 is no chapter. The message quotes the piece it could not read.
    QTest::newRow("chapter 0") << QStringList{u"--chapters"_s, u"0"_s, u"a.epub"_s}
                               << "--chapters takes chapter numbers from 1 and ranges such as "
                                  "3-12 or 5-, comma-separated; \"0\" is not one.";
    // A range must rise, so 9-2 is refused with a message of its own and the ends are not swapped
    // silently.
    QTest::newRow("skipped backwards")
        << QStringList{u"--skip-chapters=9-2"_s, u"a.epub"_s}
        << "--skip-chapters: the range \"9-2\" runs backwards; write the lower number first.";
    QTest::newRow("one name for two books")
        << QStringList{u"--name"_s, u"x"_s, u"a.txt"_s, u"b.txt"_s}
        << "--name takes a single book, not several.";
    QTest::newRow("read-along book in parts")
        << QStringList{u"--format"_s, u"epub"_s, u"--part"_s, u"1/2"_s, u"a.txt"_s}
        << "A read-along book (--format epub) is made in one run, without --part or --finish.";
    QTest::newRow("unknown option")
        << QStringList{u"--bogus"_s, u"a.txt"_s} << "Unknown option 'bogus'.";
    QTest::newRow("missing value")
        << QStringList{u"a.txt"_s, u"--rate"_s} << "Missing value after '--rate'.";
    const QString rate = QStringLiteral("--rate takes a whole number from -10 to 10, not \"%1\".");
    // 11 and -11 lie just past the two ends, and 99999999999 does not fit a 32-bit int. The space,
    // the fraction and the hexadecimal form show that a value is not read in part: "2.5" must not
    // pass as 2.
    for (const char *value : {"11", "-11", "fast", "", " 5", "2.5", "0x5", "99999999999"})
        QTest::newRow(qPrintable(QStringLiteral("rate '%1'").arg(QLatin1String(value))))
            << QStringList{u"--rate"_s, QLatin1String(value), u"a.txt"_s}
            << rate.arg(QLatin1String(value));
    const QString split = QStringLiteral("--split takes \"chapters\", not \"%1\".");
    // The word is matched exactly, capitals included, unlike the values of --format and
    // --subtitles, which are taken in any case.
    for (const char *value : {"pages", "", "Chapters", "chapter"})
        QTest::newRow(qPrintable(QStringLiteral("split '%1'").arg(QLatin1String(value))))
            << QStringList{u"--split"_s, QLatin1String(value), u"a.txt"_s}
            << split.arg(QLatin1String(value));
    const QString subtitles =
        QStringLiteral("--subtitles takes srt, vtt or lrc, comma-separated, not \"%1\".");
    // One bad item refuses the whole list, and the message quotes the list as given: "srt,txt" and
    // not just "txt". A trailing comma leaves an empty item, which is refused too.
    for (const char *value : {"", "ass", "srt,", "srt;vtt", "srt,txt"})
        QTest::newRow(qPrintable(QStringLiteral("subtitles '%1'").arg(QLatin1String(value))))
            << QStringList{u"--subtitles"_s, QLatin1String(value), u"a.txt"_s}
            << subtitles.arg(QLatin1String(value));
    QTest::newRow("split without a value")
        << QStringList{u"a.txt"_s, u"--split"_s} << "Missing value after '--split'.";
    const QString notes = QStringLiteral("--notes takes \"end\" or \"skip\", not \"%1\".");
    for (const char *value : {"", "End", "none", "start"})
        QTest::newRow(qPrintable(QStringLiteral("notes '%1'").arg(QLatin1String(value))))
            << QStringList{u"--notes"_s, QLatin1String(value), u"a.epub"_s}
            << notes.arg(QLatin1String(value));
    QTest::newRow("notes without a value")
        << QStringList{u"a.epub"_s, u"--notes"_s} << "Missing value after '--notes'.";
    const QString format = QStringLiteral(
        "--format takes \"mp3\", \"wav\", \"m4b\", \"opus\" or \"epub\", not \"%1\".");
    // Near relatives of the accepted names are not taken as other spellings of them: m4a is not
    // m4b, and ogg is not opus.
    for (const char *value : {"", "aac", "m4a", "ogg"})
        QTest::newRow(qPrintable(QStringLiteral("format '%1'").arg(QLatin1String(value))))
            << QStringList{u"--format"_s, QLatin1String(value), u"a.epub"_s}
            << format.arg(QLatin1String(value));
    const QString bitrate = QStringLiteral(
        "--bitrate takes a whole number of kilobits per second from 16 to 320, not \"%1\".");
    // 15 and 321 are the first values outside the range; 16 itself is accepted in
    // bookFormats_data(). A unit after the number is refused, as is a sign that makes it negative.
    for (const char *value : {"15", "321", "48k", "", "-48"})
        QTest::newRow(qPrintable(QStringLiteral("bitrate '%1'").arg(QLatin1String(value))))
            << QStringList{u"--bitrate"_s, QLatin1String(value), u"a.epub"_s}
            << bitrate.arg(QLatin1String(value));
    const QString pause =
        QStringLiteral("--%1 takes a whole number of milliseconds from 0 to 10000, not \"%2\".");
    // Pairs of option and value, so that each of the four pauses is tried at least once. 10001 is
    // one past the upper end, while 10000 is accepted in pauses_data().
    const QList<std::pair<const char *, const char *>> badPauses{
        {"sentence-pause", "-1"},        {"paragraph-pause", "10001"}, {"chapter-pause", "1.5"},
        {"heading-pause", "llarga"},     {"sentence-pause", ""},       {"paragraph-pause", "600ms"},
        {"chapter-pause", "99999999999"}};
    // Both markers are filled in a single arg() call, so the value is put in as it is and not
    // searched for markers of its own.
    for (const auto &[option, value] : badPauses)
        QTest::newRow(
            qPrintable(QStringLiteral("%1 '%2'").arg(QLatin1String(option), QLatin1String(value))))
            << QStringList{u"--"_s + QLatin1String(option), QLatin1String(value), u"a.txt"_s}
            << pause.arg(QLatin1String(option), QLatin1String(value));
    QTest::newRow("pause without a value") << QStringList{u"a.txt"_s, u"--heading-pause"_s}
                                           << "Missing value after '--heading-pause'.";
    // The speed is checked before the list of voices is made.
    QTest::newRow("bad rate with list")
        << QStringList{u"--list-voices"_s, u"--rate"_s, u"11"_s} << rate.arg(QStringLiteral("11"));
}

void TestOptions::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    // The success check comes first, because error() has a message to compare only when parsing
    // failed.
    QVERIFY(!options.ok());
    QCOMPARE(options.error(), error);
}

// The same request in its two spellings, with a space and with an equals sign, and beside options
// that must not disturb it.
void TestOptions::splitChapters_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("splitChapters");
    QTest::addColumn<bool>("singleFile");
    QTest::newRow("not asked") << QStringList{u"a.epub"_s} << false << false;
    QTest::newRow("--split chapters")
        << QStringList{u"--split"_s, u"chapters"_s, u"a.epub"_s} << true << false;
    QTest::newRow("--split=chapters")
        << QStringList{u"--split=chapters"_s, u"a.epub"_s} << true << false;
    // Both are kept: the plan decides that one file wins.
    QTest::newRow("with --single")
        << QStringList{u"--single"_s, u"--split"_s, u"chapters"_s, u"a.epub"_s} << true << true;
    QTest::newRow("with --plan") << QStringList{u"--plan"_s, u"--split"_s, u"chapters"_s,
                                                u"a.epub"_s}
                                 << true << false;
}

void TestOptions::splitChapters()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, splitChapters);
    QFETCH(bool, singleFile);
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    QVERIFY2(options.ok(), qPrintable(options.error()));
    QCOMPARE(options->splitChapters, splitChapters);
    QCOMPARE(options->singleFile, singleFile);
    // Shows that "chapters" was taken as the value of --split and not as the input file.
    QCOMPARE(options->input, QStringLiteral("a.epub"));
}

// The formats come back in the order asked for, so "vtt, srt" gives Vtt before Srt and not a
// sorted list. That row also has a space after the comma, which is ignored.
void TestOptions::subtitles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<SubtitleFormat>>("formats");
    QTest::newRow("not asked") << QStringList{u"a.txt"_s} << QList<SubtitleFormat>();
    QTest::newRow("all three") << QStringList{u"--subtitles"_s, u"srt,vtt,lrc"_s, u"a.txt"_s}
                               << QList<SubtitleFormat>{SubtitleFormat::Srt, SubtitleFormat::Vtt,
                                                        SubtitleFormat::Lrc};
    QTest::newRow("one, in capitals, with --single")
        << QStringList{u"--single"_s, u"--subtitles=LRC"_s, u"a.txt"_s}
        << QList<SubtitleFormat>{SubtitleFormat::Lrc};
    QTest::newRow("in another order")
        << QStringList{u"--subtitles"_s, u"vtt, srt"_s, u"a.txt"_s}
        << QList<SubtitleFormat>{SubtitleFormat::Vtt, SubtitleFormat::Srt};
}

void TestOptions::subtitles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<SubtitleFormat>, formats);
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    QVERIFY2(options.ok(), qPrintable(options.error()));
    QCOMPARE(options->subtitles, formats);
    QCOMPARE(options->input, QStringLiteral("a.txt"));
}

// Notes read at the chapter's end are the default, so leaving the option out and writing "--notes
// end" must give the same value.
void TestOptions::notes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Notes>("notes");
    QTest::newRow("not asked: at the chapter's end")
        << QStringList{u"a.epub"_s} << Notes::AtChapterEnd;
    QTest::newRow("--notes end") << QStringList{u"--notes"_s, u"end"_s, u"a.epub"_s}
                                 << Notes::AtChapterEnd;
    QTest::newRow("--notes skip") << QStringList{u"--notes"_s, u"skip"_s, u"a.epub"_s}
                                  << Notes::Skipped;
    QTest::newRow("--notes=skip with --plan")
        << QStringList{u"--plan"_s, u"--notes=skip"_s, u"a.epub"_s} << Notes::Skipped;
}

void TestOptions::notes()
{
    QFETCH(QStringList, arguments);
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    QVERIFY2(options.ok(), qPrintable(options.error()));
    // QTEST fetches the expected value from the column of that name, which is why the column has
    // no QFETCH above.
    QTEST(options->notes, "notes");
    QCOMPARE(options->input, QStringLiteral("a.epub"));
}

// A bitrate of 0 means that none was given. It cannot be mistaken for a real one, since the
// accepted values start at 16.
void TestOptions::bookFormats_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<bool>("headers");
    QTest::newRow("default") << QStringList{u"a.epub"_s} << OutputFormat::Mp3 << 0 << true;
    QTest::newRow("m4b") << QStringList{u"--format"_s, u"m4b"_s, u"a.epub"_s} << OutputFormat::M4b
                         << 0 << true;
    QTest::newRow("M4B with bitrate")
        << QStringList{u"--format=M4B"_s, u"--bitrate"_s, u"64"_s, u"a.epub"_s} << OutputFormat::M4b
        << 64 << true;
    QTest::newRow("opus") << QStringList{u"--format"_s, u"opus"_s, u"a.epub"_s}
                          << OutputFormat::Opus << 0 << true;
    QTest::newRow("wav, no header")
        << QStringList{u"--format"_s, u"wav"_s, u"--no-header"_s, u"a.epub"_s} << OutputFormat::Wav
        << 0 << false;
    // The lowest bitrate accepted; 15 is refused in refuses_data().
    QTest::newRow("bitrate ends") << QStringList{u"--bitrate"_s, u"16"_s, u"a.epub"_s}
                                  << OutputFormat::Mp3 << 16 << true;
}

void TestOptions::bookFormats()
{
    QFETCH(QStringList, arguments);
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    QVERIFY2(options.ok(), qPrintable(options.error()));
    QTEST(options->format, "format");
    QTEST(options->bitrateKbps, "bitrate");
    QTEST(options->spokenHeaders, "headers");
}

void TestOptions::registeredFormats_data()
{
    QTest::addColumn<OutputFormat>("format");
    // The rows come from the registry itself, so a newly registered format is tested without an
    // entry here.
    for (const OutputFormat id : AudioFormat::registered())
        QTest::newRow(qPrintable(AudioFormat::create(id)->name())) << id;
}

// Every registered format is a value of --format, by its name in any case,
// and --help says what it makes.
void TestOptions::registeredFormats()
{
    QFETCH(OutputFormat, format);
    const std::unique_ptr<AudioFormat> registered = AudioFormat::create(format);
    // Creating a format by its id must give back an object with that same id, or the registry and
    // the class disagree.
    QCOMPARE(registered->id(), format);
    const QString name = registered->name();
    QVERIFY(!name.isEmpty());
    // The lower-case name is the canonical one, so the loop below really tries two spellings, such
    // as mp3 and MP3.
    QCOMPARE(name, name.toLower());
    for (const QString &given : {name, name.toUpper()}) {
        const Result<Options> options = parseOptions(
            {QStringLiteral("veltrano-convert"), QStringLiteral("--format"), given, u"a.txt"_s});
        QVERIFY2(options.ok(), qPrintable(options.error()));
        QCOMPARE(options->format, format);
    }
    const Result<Options> help =
        parseOptions({QStringLiteral("veltrano-convert"), QStringLiteral("--help")});
    QVERIFY(help.ok());
    // The help text is wrapped: compare it without its line breaks.
    const QString helpText = help->helpText.simplified();
    // simplified() turns each run of white space into one space, and the description gets the same
    // treatment, so where the help breaks its lines does not matter. The entry looked for is the
    // quoted name, a colon, a space and the description.
    QVERIFY2(helpText.contains(u'"' + name + QStringLiteral("\": ") +
                               registered->description().simplified()),
             qPrintable(helpText));
}

// Paths from the root of the source tree, which documentedFormats() joins to VELTRANO_SOURCE_DIR.
// The ending .1 selects the man page's way of reading.
void TestOptions::documentedFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("man page") << u"dist/man/veltrano-convert.1"_s;
    QTest::newRow("README") << u"README.md"_s;
}

// The man page and the README are written by hand: each has one entry for
// --format, and it names exactly the registered formats, in their order.
void TestOptions::documentedFormats()
{
    QFETCH(QString, file);
    const QString sourceDir = qEnvironmentVariable("VELTRANO_SOURCE_DIR");
    // Without the variable the test fails instead of being passed over, so a wrong test setup does
    // not hide a page that has fallen behind.
    QVERIFY2(!sourceDir.isEmpty(), "VELTRANO_SOURCE_DIR is not set");
    QFile page(QDir(sourceDir).filePath(file));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QString text = QString::fromUtf8(page.readAll());
    QStringList named;
    int entries = 0;
    if (file.endsWith(u".1"_s)) {
        // .BI \-\-format " FORMAT", then one ".B name" item for each format
        // between .RS and .RE.
        const QStringList lines = text.split(u'\n');
        // An entry of .BI, .RS, ".B mp3", ".B wav", .RE adds mp3 and wav to the list. The scan
        // goes on after it, so a second entry for the same option is counted as well.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i] != QLatin1String(".BI \\-\\-format \" FORMAT\""))
                continue;
            ++entries;
            // Items count only after .RS has opened the list; a ".B " line in the option's own
            // text before it is left out.
            bool inList = false;
            // The inner scan ends at .RE, which closes the list. A .TP before .RS means that the
            // next option has begun, so it stops there too and does not collect that option's
            // items as formats.
            for (qsizetype k = i + 1; k < lines.size() && lines[k] != QLatin1String(".RE"); ++k) {
                if (lines[k] == QLatin1String(".RS"))
                    inList = true;
                else if (inList && lines[k].startsWith(QLatin1String(".B ")))
                    named.append(lines[k].mid(3).trimmed());
                else if (!inList && lines[k] == QLatin1String(".TP"))
                    break;
            }
        }
    } else {
        // A row of the options' table: | `--format mp3\|wav` | ... |
        static const QRegularExpression row(u"^\\| `--format ([^`]*)` \\|"_s,
                                            QRegularExpression::MultilineOption);
        // The multiline option lets ^ match at the start of each line and not just of the file.
        // The group takes what stands between "--format " and the closing backquote.
        for (const QRegularExpressionMatch &match : row.globalMatch(text)) {
            ++entries;
            // Inside a Markdown table a bar is written as backslash and bar, so that pair is the
            // separator: mp3\|wav gives mp3 and wav. This is a plain string split, not a pattern.
            named += match.captured(1).split(u"\\|"_s);
        }
    }
    // Checked before the names: 0 means the entry is missing or written in another form, 2 that
    // the option is described twice.
    QCOMPARE(entries, 1);
    // Compares as lists, so a format that is missing, left over or out of order fails.
    QCOMPARE(named, AudioFormat::names());
}

void TestOptions::pauses_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Milliseconds; -1 when not given.
    QTest::addColumn<QList<int>>("pauses");
    // -1 can stand for "not given" because the parser refuses it as a pause. 0 cannot, since it is
    // a valid pause of no length.
    QTest::newRow("none given") << QStringList{u"a.txt"_s} << QList<int>{-1, -1, -1, -1};
    // Covers both ends of the range, 0 and 10000, and a plus sign before the number. The list's
    // order is sentence, paragraph, chapter, heading, whatever the order of the arguments.
    QTest::newRow("all four") << QStringList{u"--sentence-pause"_s,     u"0"_s,
                                             u"--paragraph-pause"_s,    u"750"_s,
                                             u"--chapter-pause"_s,      u"10000"_s,
                                             u"--heading-pause=+300"_s, u"a.txt"_s}
                              << QList<int>{0, 750, 10000, 300};
    QTest::newRow("one") << QStringList{u"--chapter-pause"_s, u"2000"_s, u"a.txt"_s}
                         << QList<int>{-1, -1, 2000, -1};
    // 0050 is read as decimal 50. The input is standard input, which takes pauses as a file does.
    QTest::newRow("leading zeros")
        << QStringList{u"--sentence-pause"_s, u"0050"_s, u"-"_s} << QList<int>{50, -1, -1, -1};
}

void TestOptions::pauses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, pauses);
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    QVERIFY2(options.ok(), qPrintable(options.error()));
    // The extra parentheses keep the commas inside the braces from being read as separate
    // arguments of the macro.
    QCOMPARE((QList<int>{options->sentencePause.value_or(-1), options->paragraphPause.value_or(-1),
                         options->chapterPause.value_or(-1), options->headingPause.value_or(-1)}),
             pauses);
    // The pauses leave the stored voice and speed in use.
    QVERIFY(options->useStoredVoice());
}

// The file name must come last in each row, because chapterChoice() replaces the last argument
// with two other books.
void TestOptions::chapterChoice_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Options::Action>("action");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QList<ChapterRange>>("ranges"); // the chosen, else the skipped
    QTest::addColumn<bool>("skipMatter");
    using A = Options::Action;
    QTest::newRow("nothing asked")
        << QStringList{u"a.epub"_s} << A::Convert << false << QList<ChapterRange>() << false;
    QTest::newRow("list") << QStringList{u"--list-chapters"_s, u"a.epub"_s} << A::ListChapters
                          << false << QList<ChapterRange>() << false;
    // With both options given the check is made and the plan is not, whichever comes later on the
    // command line; here --check does.
    QTest::newRow("check wins over plan") << QStringList{u"--plan"_s, u"--check"_s, u"a.epub"_s}
                                          << A::Check << false << QList<ChapterRange>() << false;
    // A single chapter is a range with equal ends, so "3-12,15" gives {3, 12} and {15, 15}.
    QTest::newRow("chosen") << QStringList{u"--chapters"_s, u"3-12,15"_s, u"a.epub"_s} << A::Convert
                            << true << QList<ChapterRange>{{3, 12}, {15, 15}} << false;
    // An open range has 0 as its end, so "5-" gives {5, 0}: no chapter has that number, and it
    // means up to the last one.
    QTest::newRow("skipped, with the matter, for a plan")
        << QStringList{u"--skip-chapters=5-"_s, u"--skip-matter"_s, u"--plan"_s, u"a.epub"_s}
        << A::Plan << false << QList<ChapterRange>{{5, 0}} << true;
}

void TestOptions::chapterChoice()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, chosen);
    QFETCH(QList<ChapterRange>, ranges);
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    QVERIFY2(options.ok(), qPrintable(options.error()));
    QTEST(options->action, "action");
    // `chosen` is an optional, so "no choice made" stays apart from a list of ranges; the skipped
    // chapters are a plain list that is empty by default.
    QCOMPARE(options->chapters.chosen.has_value(), chosen);
    // One column serves both lists: the chosen ranges when there are some, the skipped ones
    // otherwise.
    QCOMPARE(chosen ? *options->chapters.chosen : options->chapters.skipped, ranges);
    QTEST(options->chapters.skipMatter, "skipMatter");
    // Each book of several gets the same choice.
    const Result<Options> several = parseOptions(QStringList{QStringLiteral("veltrano-convert")} +
                                                 arguments.mid(0, arguments.size() - 1) +
                                                 QStringList{u"b.epub"_s, u"c.epub"_s});
    // Listing and checking take a single book and refuse several, as refuses_data() shows, so the
    // comparison is made for conversions.
    if (options->action == Options::Action::Convert) {
        QVERIFY2(several.ok(), qPrintable(several.error()));
        // bookArguments is what the parser hands on for each book. Parsing it again with one file
        // must give the same choice, so an option lost on the way, such as --chapters 3-12,15,
        // would show here.
        const Result<Options> book =
            parseOptions(QStringList{QStringLiteral("veltrano-convert")} + several->bookArguments +
                         QStringList{u"b.epub"_s});
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book->chapters.chosen, options->chapters.chosen);
        QCOMPARE(book->chapters.skipped, options->chapters.skipped);
        QCOMPARE(book->chapters.skipMatter, options->chapters.skipMatter);
    }
}

// Levelling is on by default and the option can only turn it off. The last row repeats that with
// the opus format, to show that the format does not turn it on again.
void TestOptions::levelOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("level");
    QTest::newRow("levelled unless asked") << QStringList{u"a.txt"_s} << true;
    QTest::newRow("--no-level") << QStringList{u"--no-level"_s, u"a.txt"_s} << false;
    QTest::newRow("--no-level, a book of one file")
        << QStringList{u"--format"_s, u"opus"_s, u"--no-level"_s, u"a.epub"_s} << false;
}

void TestOptions::levelOption()
{
    QFETCH(QStringList, arguments);
    const Result<Options> options =
        parseOptions(QStringList{QStringLiteral("veltrano-convert")} + arguments);
    QVERIFY2(options.ok(), qPrintable(options.error()));
    QTEST(options->level, "level");
}

// No window system is needed, as the tests call the parser directly and read two text files.
QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
