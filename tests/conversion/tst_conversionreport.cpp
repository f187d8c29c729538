// SPDX-License-Identifier: GPL-3.0-or-later
// The words of both front ends about a conversion, and the request both put
// together from their choices and the stored pauses.
#include "conversion/conversionreport.h"
#include "conversion/requestbuilder.h"
#include "i18n/coretranslator.h"

#include <QTemporaryDir>
#include <QTest>

using namespace veltrano;
using namespace Qt::StringLiterals;

// These tests pin down the exact wording a conversion's results turn into, and how a request is
// filled from the user's choices. They build requests and results by hand, so no conversion runs.
// Most come in pairs: a data function lists rows, and Qt Test runs the partner once per row and
// compares with the row's expected text. The tests share two pieces of state: the installed
// translator, put back to English after each row, and the settings folder, redirected once before
// the first test. Expected texts are whole sentences, so changing a source text or a translation
// means changing its row here too.
class TestConversionReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void replaceQuestion_data();
    void replaceQuestion();
    void otherBookRefusal_data();
    void otherBookRefusal();
    void finishedLine_data();
    void finishedLine();
    void missingMp3GroupedByReason();
    void batchLine_data();
    void batchLine();
    void queueLineCountsFiles_data();
    void queueLineCountsFiles();
    void duration_data();
    void duration();
    void requestKeepsStoredPausesNotGiven_data();
    void requestKeepsStoredPausesNotGiven();
    void requestTakesTheChoices();

private:
    // A member rather than a local of initTestCase(), because QTemporaryDir deletes its folder
    // when destroyed and the settings must stay there until the last test is done.
    QTemporaryDir m_config;
};

namespace {

// Builds the result of a conversion that found its folder taken. The folder is fixed because the
// expected texts of the question and the refusal both spell it out; an empty otherBook stands for
// a book whose name is not known.
ConversionResult claimed(const QString &otherBook, const QStringList &files)
{
    ConversionResult result;
    result.status = ConversionResult::Status::OtherBook;
    result.folder = u"/llibres/conte"_s;
    result.otherBook = otherBook;
    result.filesToReplace = files;
    return result;
}

} // namespace

// Qt Test calls this once before the first test. XDG_CONFIG_HOME names the base folder of a user's
// settings, so it has to be set before any test stores pauses. If the check of the folder fails,
// Qt Test runs none of the tests.
void TestConversionReport::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

// Runs after every data row, not just after every function. The last row of replaceQuestion()
// installs Catalan, and without this reset the refusal test after it would start with that
// language.
void TestConversionReport::cleanup()
{
    // Each test starts from the English source texts.
    installCoreTranslator(u"en"_s);
}

void TestConversionReport::replaceQuestion_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("otherBook");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("question");
    // One name more than the question shows, so the full list needs the dots and its first three
    // names do not.
    const QStringList four{u"a.wav"_s, u"b.wav"_s, u"c.wav"_s, u"d.wav"_s};
    QTest::newRow("named book")
        << "en"
        << "Tirant" << four
        << "The folder /llibres/conte holds the audiobook of “Tirant”. Replace it?\n\n"
           "Its files will go to the trash.";
    // Three names at most; the rest is said by the dots.
    QTest::newRow("four files")
        << "en"
        << "" << four
        << "The folder /llibres/conte holds files that are not of this text (a.wav, b.wav, "
           "c.wav, ...). Replace them?\n\nThey will go to the trash.";
    // The boundary case: exactly three names are all listed, with no dots after the last.
    QTest::newRow("three files")
        << "en"
        << "" << four.mid(0, 3)
        << "The folder /llibres/conte holds files that are not of this text (a.wav, b.wav, "
           "c.wav). Replace them?\n\nThey will go to the trash.";
    // A book name is enough for this wording, so the list of files can be empty.
    QTest::newRow("Catalan, named book")
        << "ca"
        << "Tirant" << QStringList()
        << "La carpeta /llibres/conte conté l'audiollibre de «Tirant». El vols substituir?\n\n"
           "Els seus fitxers aniran a la paperera.";
}

void TestConversionReport::replaceQuestion()
{
    QFETCH(QString, language);
    QFETCH(QString, otherBook);
    QFETCH(QStringList, files);
    // A translation that cannot be installed fails here, instead of showing up as a puzzling
    // difference between two texts.
    QVERIFY(installCoreTranslator(language));
    QTEST(ConversionReport::replaceQuestion(claimed(otherBook, files)), "question");
}

void TestConversionReport::otherBookRefusal_data()
{
    QTest::addColumn<QString>("otherBook");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("refusal");
    // The ending shared by all three wordings. It opens with a space because it is joined straight
    // after a full stop.
    const QString howToGoOn = u" Choose another --name or --output-dir, or give --replace to "
                              "move its files to the trash and convert."_s;
    // With neither a name nor files to show, the refusal falls back to its most general wording.
    QTest::newRow("book without a name, no files")
        << "" << QStringList()
        << "the folder /llibres/conte is another text's audiobook; nothing was written." +
               howToGoOn;
    // Every name: a terminal's line can be long, and a script's user greps it.
    QTest::newRow("files not of this text")
        << "" << QStringList{u"a.wav"_s, u"b.wav"_s, u"c.wav"_s, u"d.wav"_s}
        << "the folder /llibres/conte holds files not made for this text (a.wav, b.wav, c.wav, "
           "d.wav); nothing was written." +
               howToGoOn;
    // The name wins over the files: a.wav is given but does not appear in the text.
    QTest::newRow("named book")
        << "Tirant" << QStringList{u"a.wav"_s}
        << "the folder /llibres/conte holds the audiobook of \"Tirant\"; nothing was written." +
               howToGoOn;
}

void TestConversionReport::otherBookRefusal()
{
    QFETCH(QString, otherBook);
    QFETCH(QStringList, files);
    QTEST(ConversionReport::otherBookRefusal(claimed(otherBook, files)), "refusal");
}

// Part 0 of 0 means the conversion is not divided. The voice file name, conte, is left out only in
// the plain run; a job's log, a finishing run or a part puts it in front.
void TestConversionReport::finishedLine_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("partCount");
    QTest::addColumn<bool>("finishOnly");
    QTest::addColumn<bool>("inJobLog");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain run") << "en" << 0 << 0 << false << false
                               << "Files converted. It took 42 seconds.";
    QTest::newRow("batch job") << "en" << 0 << 0 << false << true
                               << "conte: files converted. It took 42 seconds.";
    QTest::newRow("finishing") << "en" << 0 << 0 << true << false
                               << "conte: files converted. It took 42 seconds.";
    // The part wins over the job's log: the line says which part it was.
    QTest::newRow("one part") << "en" << 2 << 5 << false << true
                              << "conte, part 2/5: files converted. It took 42 seconds.";
    QTest::newRow("Spanish part") << "es" << 2 << 5 << false << false
                                  << "conte, parte 2/5: conversión de ficheros terminada. He "
                                     "tardado: 42 segundos";
}

void TestConversionReport::finishedLine()
{
    QFETCH(QString, language);
    QFETCH(int, part);
    QFETCH(int, partCount);
    QFETCH(bool, finishOnly);
    QFETCH(bool, inJobLog);
    QVERIFY(installCoreTranslator(language));
    ConversionRequest request;
    request.voiceFileName = u"conte"_s;
    request.part = part;
    request.partCount = partCount;
    request.finishOnly = finishOnly;
    ConversionResult result;
    result.seconds = 42;
    QTEST(ConversionReport::finishedLine(request, result, inJobLog), "line");
}

void TestConversionReport::missingMp3GroupedByReason()
{
    // Three pieces, two reasons: one line per reason, in the order first met,
    // with the WAV files' names only.
    ConversionResult result;
    result.seconds = 7;
    result.folder = u"/llibres/conte"_s;
    // "Files: 2" below counts this list, not the three pieces without an MP3.
    result.files = {u"/llibres/conte/conte0001.wav"_s, u"/llibres/conte/conte0002.mp3"_s};
    // 3723499 ms is 3600 + 120 + 3 seconds, shown as 1:02:03; the 499 ms left over do not add a
    // second.
    result.playingMs = 3723499;
    // The first and third entries share a reason with another one between them, so grouping has to
    // gather conte0004.wav back into the first line rather than only join neighbours.
    result.missingMp3 = {{u"/llibres/conte/conte0001.wav"_s, u"lame failed"_s},
                         {u"/llibres/conte/conte0003.wav"_s, u"disk full"_s},
                         {u"/llibres/conte/conte0004.wav"_s, u"lame failed"_s}};
    QCOMPARE(ConversionReport::finished(result),
             u"File conversion finished. Time taken: 7 seconds\n\n"
             "Folder: /llibres/conte\nFiles: 2\nTotal playing time: 1:02:03\n\n"
             "These files have no MP3 and are kept as WAV:\n"
             "lame failed: conte0001.wav, conte0004.wav\n"
             "disk full: conte0003.wav"_s);
    // The same result now serves as a failed one: its message comes first, then a blank line and
    // the list. Only the start is compared, since the grouping was checked above.
    result.message = u"the encoder stopped"_s;
    QVERIFY(ConversionReport::failed(result).startsWith(u"the encoder stopped\n\nThese files"_s));
    // With no piece missing, the message must stand alone, without trailing blank lines.
    result.missingMp3.clear();
    QCOMPARE(ConversionReport::failed(result), u"the encoder stopped"_s);
}

// An empty folder drops "into ..." from the line. The exit code is shown when MP3s are missing or
// the job failed, but not for a full success.
void TestConversionReport::batchLine_data()
{
    using Outcome = ConversionReport::BatchOutcome;
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");
    QTest::newRow("converted") << "/l/a" << Outcome::Converted << 0
                               << "a.epub: converted into /l/a";
    QTest::newRow("converted, folder unknown")
        << "" << Outcome::Converted << 0 << "a.epub: converted";
    QTest::newRow("without some MP3")
        << "/l/a" << Outcome::ConvertedWithoutSomeMp3 << 3
        << "a.epub: converted into /l/a, but some pieces have no MP3 (exit code 3)";
    QTest::newRow("without some MP3, folder unknown")
        << "" << Outcome::ConvertedWithoutSomeMp3 << 3
        << "a.epub: converted, but some pieces have no MP3 (exit code 3)";
    // Neither the folder nor the -1 appears: a stopped job has no exit code worth telling.
    QTest::newRow("stopped") << "/l/a" << Outcome::Stopped << -1
                             << "a.epub: not converted (stopped)";
    QTest::newRow("failed") << "/l/a" << Outcome::Failed << 2 << "a.epub: failed (exit code 2)";
}

void TestConversionReport::batchLine()
{
    QFETCH(QString, folder);
    QFETCH(ConversionReport::BatchOutcome, outcome);
    QFETCH(int, exitCode);
    QTEST(ConversionReport::batchLine(u"a.epub"_s, folder, outcome, exitCode), "line");
}

// Only a count of one takes the singular; the Catalan row with none checks that zero takes the
// plural.
void TestConversionReport::queueLineCountsFiles_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("line");
    QTest::newRow("English, one") << "en" << 1 << "a.epub: converted into /l/a, 1 file";
    QTest::newRow("English, two") << "en" << 2 << "a.epub: converted into /l/a, 2 files";
    QTest::newRow("Catalan, one") << "ca" << 1 << "a.epub: convertit a /l/a, 1 fitxer";
    QTest::newRow("Catalan, none") << "ca" << 0 << "a.epub: convertit a /l/a, 0 fitxers";
    QTest::newRow("Spanish, two") << "es" << 2 << "a.epub: convertido en /l/a, 2 ficheros";
}

void TestConversionReport::queueLineCountsFiles()
{
    QFETCH(QString, language);
    QFETCH(int, files);
    QVERIFY(installCoreTranslator(language));
    ConversionResult result;
    result.folder = u"/l/a"_s;
    // Only the length of this list reaches the line, not the names; with zero files it stays
    // empty.
    for (int i = 0; i < files; ++i)
        result.files.append(u"/l/a/a%1.mp3"_s.arg(i));
    QTEST(ConversionReport::queueLine(u"a.epub"_s, result), "line");
}

// Negative times are shown as zero. Minutes are padded to two digits only once there are hours: 65
// seconds gives 1:05, while 36000 + 62 gives 10:01:02.
void TestConversionReport::duration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << qint64(0) << "0:00";
    QTest::newRow("below zero") << qint64(-5) << "0:00";
    QTest::newRow("a minute and a bit") << qint64(65) << "1:05";
    QTest::newRow("just under an hour") << qint64(3599) << "59:59";
    QTest::newRow("an hour") << qint64(3600) << "1:00:00";
    QTest::newRow("more hours") << qint64(36000 + 62) << "10:01:02";
}

void TestConversionReport::duration()
{
    QFETCH(qint64, seconds);
    QTEST(ConversionReport::duration(seconds), "shown");
}

// An empty entry in a PauseChoice means "not given", which differs from a given 0.
void TestConversionReport::requestKeepsStoredPausesNotGiven_data()
{
    QTest::addColumn<PauseChoice>("given");
    QTest::addColumn<Pauses>("expected");
    // Stored: 100, 700, 2000, 900.
    QTest::newRow("none given") << PauseChoice{} << Pauses{100, 700, 2000, 900};
    // The given 0 must replace the stored 100; code that took zero for "not given" would keep 100
    // and fail this row.
    QTest::newRow("sentence given") << PauseChoice{0, {}, {}, {}} << Pauses{0, 700, 2000, 900};
    // The entries go by position: 50 replaces the stored 2000 and 0 replaces 900, while the first
    // two keep 100 and 700.
    QTest::newRow("chapter and heading given")
        << PauseChoice{{}, {}, 50, 0} << Pauses{100, 700, 50, 0};
}

// The pauses are stored before the request is built, because buildConversionRequest() is handed
// only the given ones and has to read the rest from the settings. Storing them again for each row
// keeps the rows independent.
void TestConversionReport::requestKeepsStoredPausesNotGiven()
{
    QFETCH(PauseChoice, given);
    QFETCH(Pauses, expected);
    const Pauses stored{100, 700, 2000, 900};
    QVERIFY(stored.store());
    const ConversionRequest request = buildConversionRequest(
        u"Hola."_s, u"conte"_s, BookInfo{}, QString(), OutputChoice{}, PronunciationRules{}, given);
    QCOMPARE(request.pauses, expected);
}

void TestConversionReport::requestTakesTheChoices()
{
    OutputChoice output;
    output.format = OutputFormat::M4b;
    output.singleFile = true;
    output.splitChapters = true;
    output.spokenHeaders = false;
    // The comparison further down depends on the order, so the request must keep the subtitle
    // formats as they were chosen.
    output.subtitles = {SubtitleFormat::Vtt, SubtitleFormat::Srt};
    output.baseFolder = u"/llibres"_s;
    BookInfo book;
    book.title = u"Tirant"_s;
    const ConversionRequest request = buildConversionRequest(
        u"Hola."_s, u"conte"_s, book, u"/llibres/tirant.epub"_s, output, PronunciationRules{});
    QCOMPARE(request.text, u"Hola."_s);
    QCOMPARE(request.voiceFileName, u"conte"_s);
    QCOMPARE(request.book.title, u"Tirant"_s);
    QCOMPARE(request.source, u"/llibres/tirant.epub"_s);
    QCOMPARE(request.format, OutputFormat::M4b);
    QVERIFY(request.singleFile);
    QVERIFY(request.splitChapters);
    QVERIFY(!request.spokenHeaders);
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    QCOMPARE(request.subtitles, (QList<SubtitleFormat>{SubtitleFormat::Vtt, SubtitleFormat::Srt}));
    QCOMPARE(request.baseFolder, u"/llibres"_s);
    // What only the command line asks for keeps its defaults.
    QVERIFY(request.resume);
    QVERIFY(!request.replace);
    QCOMPARE(request.partCount, 0);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file included after it
// is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConversionReport)
#include "tst_conversionreport.moc"
