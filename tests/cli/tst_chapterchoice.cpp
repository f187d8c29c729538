// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-convert's chapters: listed with their kinds, chosen by number or
// by kind, and what the chosen ones make of the book, read back as a
// player reads it.

#include "documentfixtures.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What one run of the program left behind. The tests look at the exit code first and use err as
// the failure message, so a run that goes wrong shows what the program said.
struct Run
{
    // Stays -1 for a run that crashed. A normal exit on Unix gives 0 to 255, so a crash cannot
    // pass for a success or a refusal.
    int exitCode = -1;
    QString out;
    QString err;
};

// Times are in seconds from the start of the file, already converted from the container's own
// units.
struct ReadChapter
{
    QString title;
    double start = 0;
    double end = 0;
};

struct ReadBook
{
    // Empty when the file was opened and has a length. Check it before trusting the other fields:
    // after a failed open they hold only their defaults.
    QString error;
    double seconds = 0;
    QList<ReadChapter> chapters;
};

// A book of one file as libavformat gives it to a player: its length and
// its chapters.
ReadBook readBook(const QString &path)
{
    ReadBook book;
    AVFormatContext *input = nullptr;
    // On failure libavformat frees the context and leaves the pointer null, so this early return
    // has nothing to close.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        book.error = u"cannot open "_s + path;
        return book;
    }
    // An unknown duration is a negative number in libavformat, so the one comparison catches it as
    // well as zero. There is no return here: the context is open and must reach the close below.
    if (avformat_find_stream_info(input, nullptr) < 0 || input->duration <= 0)
        book.error = u"no length"_s;
    // The duration counts in units of AV_TIME_BASE, a million to the second: 90500000 gives 90.5.
    // The cast comes before the division, which would otherwise drop the fraction.
    book.seconds = double(input->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < input->nb_chapters; ++i) {
        const AVChapter *chapter = input->chapters[i];
        const AVDictionaryEntry *title = av_dict_get(chapter->metadata, "title", nullptr, 0);
        // Each chapter carries its own time base: with 1/1000, a start of 12500 becomes 12.5 s. A
        // chapter without a title gets an empty one instead of being dropped, so positions in the
        // list still match the file's. The text is copied here because closing the input frees the
        // metadata.
        book.chapters.append({title ? QString::fromUtf8(title->value) : QString(),
                              double(chapter->start) * av_q2d(chapter->time_base),
                              double(chapter->end) * av_q2d(chapter->time_base)});
    }
    avformat_close_input(&input);
    return book;
}

// "title start-end" of each chapter, for a failure's message.
QString timesOf(const ReadBook &book)
{
    QStringList times;
    for (const ReadChapter &chapter : book.chapters)
        times.append(u"%1 %2-%3"_s.arg(chapter.title).arg(chapter.start).arg(chapter.end));
    return times.join(u", "_s) + u" of %1 s"_s.arg(book.seconds);
}

// The text of every file of a zip archive (an EPUB) by its name.
QHash<QString, QString> unzipped(const QString &path)
{
    QHash<QString, QString> files;
    QuaZip zip(path);
    // An archive that cannot be opened gives an empty hash, the same as one with no entries. A
    // caller has to check for a file it expects before it draws conclusions from text being
    // absent.
    if (!zip.open(QuaZip::mdUnzip))
        return files;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        // One unreadable entry empties the whole result, so a damaged archive is not mistaken for
        // a book that merely lacks some text.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        files.insert(zip.getCurrentFileName(), QString::fromUtf8(file.readAll()));
    }
    return files;
}

QStringList titlesOf(const ReadBook &book)
{
    QStringList titles;
    for (const ReadChapter &chapter : book.chapters)
        titles.append(chapter.title);
    return titles;
}

} // namespace

// QtTest calls initTestCase() once and init() before every test and every data row, so each row
// gets an empty work folder with a new copy of the book. A slot ending in _data fills the table
// for the slot of the same name.
class TestChapterChoice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listsChaptersWithTheirKinds();
    void skipMatterLeavesItOutOfTheBook();
    void chosenChaptersAreTheBook_data();
    void chosenChaptersAreTheBook();
    void readAlongBookOfTheChosenChapters();
    void badListsRefused_data();
    void badListsRefused();
    void checkListsTheWordsToCheck_data();
    void checkListsTheWordsToCheck();

private:
    // Runs the program to its end in the work folder. Each entry of `environment` is written
    // NAME=value and overrides the plain English default.
    Run run(const QStringList &arguments, const QStringList &environment = {});
    QString write(const QString &name, const QByteArray &bytes);

    QString m_program;
    // These two folders stand in for the user's configuration and data for the whole class. They
    // are not renewed between rows, so what one run stores there is seen by the next.
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    // Held by pointer so that init() can replace it; the replaced QTemporaryDir deletes its folder
    // with everything the last row made.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_book;
};

void TestChapterChoice::initTestCase()
{
    const QString binDir =
        qEnvironmentVariable("VELTRANO_BIN_DIR", QCoreApplication::applicationDirPath());
    m_program = QDir(binDir).filePath(u"veltrano-convert"_s);
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
    // Set in the test's own environment, which run() copies for each child process. This has to
    // happen before the first run, or the program would use the real user's folders.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
}

void TestChapterChoice::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_book = write(u"far.epub"_s, markedEpub());
}

Run TestChapterChoice::run(const QStringList &arguments, const QStringList &environment)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG. Left in place, the developer's
    // own values would decide the language of the messages the tests compare word for word.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"LANG"_s, u"C"_s);
    // Cut at the first equals sign only: "LANG=ca_ES.UTF-8" gives LANG and ca_ES.UTF-8, and a
    // value may hold further equals signs. Inserted after the default, so the caller's LANG wins.
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_work->path());
    process.start(m_program, arguments);
    if (!process.waitForStarted())
        qFatal("cannot start veltrano-convert");
    // Ends the program's standard input, so a run that reads from it meets the end of the input
    // instead of waiting.
    process.closeWriteChannel();
    // However long the machine takes: the run's end is what is waited for.
    process.waitForFinished(-1);
    Run result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QString TestChapterChoice::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_work->filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The file is closed when it goes out of scope on
    // return, before a run opens it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestChapterChoice::listsChaptersWithTheirKinds()
{
    const Run listed = run({u"--list-chapters"_s, m_book});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
    QVERIFY2(listed.err.isEmpty(), qPrintable(listed.err));
    const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
    QStringList withoutSizes;
    qsizetype characters = 0;
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        // Empty fields are kept by the split, so this checks the number of tabs. It also guards
        // the indexing up to fields[3] below.
        QCOMPARE(fields.size(), 4);
        bool number = false;
        // The third field is the chapter's size in characters. It is summed here and left out of
        // the lines compared below, so the expected list needs no change when the fixture's
        // wording does.
        characters += fields[2].toLongLong(&number);
        QVERIFY2(number && fields[2].toLongLong() > 0, qPrintable(line));
        withoutSizes.append(fields[0] + u'\t' + fields[1] + u'\t' + fields[3]);
    }
    QCOMPARE(withoutSizes,
             (QStringList{u"1\ttitlepage\tEl far de Vermell"_s, u"2\tcopyright-page\tCrèdits"_s,
                          u"3\tchapter\tCapítol 1"_s, u"4\tchapter\tCapítol 2"_s,
                          u"5\tchapter\tCapítol 3"_s, u"6\tindex\tÍndex alfabètic"_s}));
    // The chapters hold the whole text between them: the plan's one file.
    const Run planned = run({u"--plan"_s, u"--single"_s, m_book});
    QCOMPARE(planned.exitCode, 0);
    // A plan line is path, offset and length, separated by tabs; section 2 is the length. With
    // --single there is one line, so its length has to equal the sum of the chapters' sizes.
    QCOMPARE(planned.out.trimmed().section(u'\t', 2).toLongLong(), characters);
}

void TestChapterChoice::skipMatterLeavesItOutOfTheBook()
{
    // Without a pause before a chapter, which the last chapter kept would
    // not have: each chapter's sound is its text's alone.
    const QStringList m4b{u"--format"_s,        u"m4b"_s, u"--subtitles"_s, u"srt"_s,
                          u"--chapter-pause"_s, u"0"_s};
    // Different names give the two runs their own folders, so the second neither reuses nor
    // replaces what the first made.
    const Run whole = run(m4b + QStringList{u"--name"_s, u"sencer"_s, m_book});
    QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));
    const Run skipped = run(m4b + QStringList{u"--name"_s, u"cos"_s, u"--skip-matter"_s, m_book});
    QVERIFY2(skipped.exitCode == 0, qPrintable(skipped.err));

    const ReadBook all = readBook(m_work->filePath(u"sencer/sencer.m4b"_s));
    QVERIFY2(all.error.isEmpty(), qPrintable(all.error));
    // Comparing the titles also proves that there are six chapters, which the fixed indexes 2 and
    // 5 below depend on.
    QCOMPARE(titlesOf(all), (QStringList{u"El far de Vermell"_s, u"Crèdits"_s, u"Capítol 1"_s,
                                         u"Capítol 2"_s, u"Capítol 3"_s, u"Índex alfabètic"_s}));
    const ReadBook body = readBook(m_work->filePath(u"cos/cos.m4b"_s));
    QVERIFY2(body.error.isEmpty(), qPrintable(body.error));
    QCOMPARE(titlesOf(body), (QStringList{u"Capítol 1"_s, u"Capítol 2"_s, u"Capítol 3"_s}));
    // Its sound is the three chapters' and nothing more: as long as they
    // are in the whole book (within a fraction of a second), the matter's
    // seconds gone.
    const double chapters = all.chapters[5].start - all.chapters[2].start;
    // The span runs from the start of "Capítol 1" (index 2) to the start of the index (index 5).
    // If those were 8 s and 50 s, the shorter book should last about 42 s.
    QVERIFY2(qAbs(body.seconds - chapters) < 1.0,
             qPrintable(timesOf(body) + u" against "_s + timesOf(all)));
    // What is left is the title page, the credits and the index. Requiring more than 3 s of it
    // gives the 1 s tolerance above its meaning: a book that had kept all the matter would miss by
    // more than 3 s.
    const double matter = all.seconds - chapters;
    QVERIFY2(matter > 3.0, qPrintable(u"%1 s of matter"_s.arg(matter)));
    // Each chapter as long as it is in the whole book.
    for (int i = 0; i < 3; ++i) {
        // Two chapters of front matter come first in the whole book, so chapter i of the short
        // book is chapter i + 2 there.
        const double there = all.chapters[i + 2].end - all.chapters[i + 2].start;
        const double here = body.chapters[i].end - body.chapters[i].start;
        QVERIFY2(qAbs(here - there) < 1.0,
                 qPrintable(u"chapter %1: %2 s against %3 s"_s.arg(i + 1).arg(here).arg(there)));
    }
    // The subtitles show the chapters' text, not the matter's.
    QFile srt(m_work->filePath(u"cos/cos.srt"_s));
    QVERIFY(srt.open(QIODevice::ReadOnly));
    const QString cues = QString::fromUtf8(srt.readAll());
    QVERIFY2(cues.contains(u"La barca arriba al port"_s), qPrintable(cues));
    QVERIFY2(cues.contains(u"torna a estar en calma"_s), qPrintable(cues));
    // The search is case-sensitive, so "Barca, u" does not match the "La barca" that has to be
    // present.
    for (const QString &matterText : {u"Novel·la"_s, u"drets reservats"_s, u"Barca, u"_s})
        QVERIFY2(!cues.contains(matterText), qPrintable(matterText));
}

void TestChapterChoice::chosenChaptersAreTheBook_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("titles");
    // Numbers count every listed chapter, front matter included: 2-3 is the credits and "Capítol
    // 1", not the second and third numbered chapters.
    QTest::newRow("--chapters 2-3, M4B") << QStringList{u"--chapters"_s, u"2-3"_s} << u"m4b"_s
                                         << QStringList{u"Crèdits"_s, u"Capítol 1"_s};
    QTest::newRow("--chapters 4,6, Opus") << QStringList{u"--chapters"_s, u"4,6"_s} << u"opus"_s
                                          << QStringList{u"Capítol 2"_s, u"Índex alfabètic"_s};
    // "5-" runs to the last chapter, so the list drops 1, 2, 5 and 6 and leaves 3 and 4. The
    // matter is 1, 2 and 6, all dropped already: giving both options must not remove more.
    QTest::newRow("--skip-chapters 1-2,5- and --skip-matter, M4B")
        << QStringList{u"--skip-chapters"_s, u"1-2,5-"_s, u"--skip-matter"_s} << u"m4b"_s
        << QStringList{u"Capítol 1"_s, u"Capítol 2"_s};
}

void TestChapterChoice::chosenChaptersAreTheBook()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, format);
    QFETCH(QStringList, titles);
    const Run made =
        run(arguments + QStringList{u"--format"_s, format, u"--name"_s, u"tria"_s, m_book});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const ReadBook book = readBook(m_work->filePath(u"tria/tria."_s + format));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // Also makes sure the list is not empty before first() and last() are called on it.
    QCOMPARE(titlesOf(book), titles);
    // The chapters fill the book from its start.
    QCOMPARE(book.chapters.first().start, 0.0);
    // The last chapter has to reach the end, with half a second allowed for rounding and the
    // encoder's padding.
    QVERIFY2(book.chapters.last().end > book.seconds - 0.5,
             qPrintable(u"%1 of %2 s"_s.arg(book.chapters.last().end).arg(book.seconds)));
}

// A reading system's table of contents and pages: those of the chosen
// chapters only.
void TestChapterChoice::readAlongBookOfTheChosenChapters()
{
    const Run made = run(
        {u"--format"_s, u"epub"_s, u"--chapters"_s, u"3-4"_s, u"--name"_s, u"lectura"_s, m_book});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const QHash<QString, QString> files = unzipped(m_work->filePath(u"lectura/lectura.epub"_s));
    QVERIFY(files.contains(u"EPUB/nav.xhtml"_s));
    // Matches only list items that hold a link and nothing else, and captures the link's text. An
    // entry with a nested list inside it would not be matched.
    static const QRegularExpression item(u"<li><a href=\"[^\"]*\">([^<]*)</a></li>"_s);
    QStringList entries;
    for (const QRegularExpressionMatch &match : item.globalMatch(files[u"EPUB/nav.xhtml"_s]))
        entries.append(match.captured(1));
    QCOMPARE(entries, (QStringList{u"Capítol 1"_s, u"Capítol 2"_s}));
    QString pages;
    // The navigation page is left out so that only the text pages are searched. A hash has no
    // fixed order, so the joined text is good for finding phrases but not for checking their
    // sequence.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().endsWith(u".xhtml"_s) && it.key() != u"EPUB/nav.xhtml"_s)
            pages += it.value();
    }
    QVERIFY2(pages.contains(u"La barca arriba al port"_s), qPrintable(pages));
    QVERIFY2(pages.contains(u"El vent bufa tota la nit"_s), qPrintable(pages));
    for (const QString &left : {u"Novel·la"_s, u"drets reservats"_s, u"Al matí"_s, u"Barca, u"_s})
        QVERIFY2(!pages.contains(left), qPrintable(left));
}

void TestChapterChoice::badListsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("English, not a number")
        << QStringList{u"--chapters"_s, u"u-3"_s} << u"C"_s
        << u"veltrano-convert: --chapters takes chapter numbers from 1 and ranges such as 3-12 "
           "or 5-, comma-separated; \"u-3\" is not one."_s;
    QTest::newRow("Catalan, backwards")
        << QStringList{u"--skip-chapters"_s, u"5-2"_s} << u"ca_ES.UTF-8"_s
        << u"veltrano-convert: --skip-chapters: l'interval «5-2» va al revés; escriu primer "
           "el número més baix."_s;
    // The range starts at a chapter that exists; its far end, 9, is past the sixth and is the
    // number the message names.
    QTest::newRow("Spanish, past the last")
        << QStringList{u"--chapters"_s, u"2-9"_s} << u"es_ES.UTF-8"_s
        << u"veltrano-convert: No hay capítulo 9: el libro tiene 6 capítulos."_s;
    // 1, 2 and 6 are the title page, the credits and the index, all of them matter. Each option is
    // valid alone, but together they leave no chapter.
    QTest::newRow("Catalan, nothing left")
        << QStringList{u"--chapters"_s, u"1-2,6"_s, u"--skip-matter"_s} << u"ca_ES.UTF-8"_s
        << u"veltrano-convert: Els capítols triats no deixen res per convertir."_s;
    // Written with an equals sign, the empty value travels in the same argument, so the book's
    // path cannot be taken for the list.
    QTest::newRow("English, empty")
        << QStringList{u"--chapters="_s} << u"C"_s
        << u"veltrano-convert: --chapters needs a list of chapters, such as 3-12,15."_s;
}

void TestChapterChoice::badListsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QString, message);
    const Run refused =
        run(arguments + QStringList{u"--name"_s, u"no"_s, m_book}, {u"LANG="_s + language});
    QCOMPARE(refused.exitCode, 1);
    // The whole of standard error is compared, so a second message or a warning fails the row as
    // well.
    QCOMPARE(refused.err.trimmed(), message);
    QVERIFY(refused.out.isEmpty());
    // Nothing made.
    QVERIFY(!QFileInfo::exists(m_work->filePath(u"no"_s)));
}

void TestChapterChoice::checkListsTheWordsToCheck_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    // Each expected line is word, count, kind and an excerpt. "Mirtània" occurs once in each
    // paragraph, hence 2, and comes first with the excerpt of its first use. "l'ONU" is listed
    // without its article, and long sentences are cut around the word, as the excerpts for
    // "Xurrandel" and "ONU" show.
    QTest::newRow("Catalan EPUB")
        << u"llibre.epub"_s
        << zipOf(epubOf({R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="ca"><body><h1>Capítol u</h1>
<p>En Xurrandel va trobar la Mirtània a la porta de l'ONU.</p>
<p>La Mirtània li va donar un MP3 i se'n va anar.</p></body></html>)"},
                        {0}))
        << QStringList{u"Mirtània\t2\tunknown\tEn Xurrandel va trobar la Mirtània a la porta "
                       "de l'ONU."_s,
                       u"Xurrandel\t1\tunknown\tEn Xurrandel va trobar la Mirtània a la porta "
                       "de"_s,
                       u"ONU\t1\tcapitals\tva trobar la Mirtània a la porta de l'ONU."_s,
                       u"MP3\t1\tletters-digits\tLa Mirtània li va donar un MP3 i se'n va "
                       "anar."_s};
    QTest::newRow("English text")
        << u"book.txt"_s
        << QByteArray("Captain Zorblax flew the NASA ship to the moon.\nThe crew slept.\n")
        << QStringList{u"Zorblax\t1\tunknown\tCaptain Zorblax flew the NASA ship to the moon."_s,
                       u"NASA\t1\tcapitals\tCaptain Zorblax flew the NASA ship to the moon."_s};
}

void TestChapterChoice::checkListsTheWordsToCheck()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    const QString path = write(file, bytes);
    // The EPUB's language chooses the dictionary; a plain text declares
    // none, and there the voice's does.
    const QStringList voice =
        file.endsWith(u".txt"_s) ? QStringList{u"--voice"_s, u"en"_s} : QStringList();
    const Run checked = run(voice + QStringList{u"--check"_s, path});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.err));
    QVERIFY2(checked.err.isEmpty(), qPrintable(checked.err));
    // The order counts too: in these rows the more frequent word comes first and words of equal
    // count follow the text.
    QCOMPARE(checked.out.split(u'\n', Qt::SkipEmptyParts), words);
    // Nothing was spoken or written.
    QStringList expected{u"far.epub"_s, file};
    // far.epub is there because init() writes it before every row. Sorting matches the folder
    // listing's order by name: book.txt goes before far.epub, llibre.epub after it.
    expected.sort();
    QCOMPARE(QDir(m_work->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name),
             expected);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChapterChoice)
#include "tst_chapterchoice.moc"
