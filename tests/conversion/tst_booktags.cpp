// SPDX-License-Identifier: GPL-3.0-or-later
// A book's details (narrator, series, publisher, date, description, ISBN) in
// the tags of every kind of file, read back as players read them: TagLib and
// libavformat.
#include "conversion/conversiondriver.h"
#include "i18n/coretranslator.h"
#include "speech/voices.h"

#include <fileref.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mp4tag.h>
#include <mpegfile.h>
#include <tpropertymap.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;
using namespace veltrano;

// Registers the enum with Qt's meta-type system, which the tables' OutputFormat columns and QFETCH
// go through.
Q_DECLARE_METATYPE(veltrano::OutputFormat)

namespace {

using Tags = QMap<QString, QString>;

// Every tag libavformat gives of a file, keys in lower case: the file's and
// its audio stream's (Ogg keeps them on the stream).
Tags libavTags(const QString &path)
{
    Tags tags;
    AVFormatContext *input = nullptr;
    // When opening fails, libavformat frees the context itself and leaves the pointer null, so
    // there is nothing to close here. The caller gets an empty map, and its comparisons then fail
    // against empty strings.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return tags;
    // Reads a little of the file so that the streams' parameters are known before
    // av_find_best_stream() chooses among them.
    avformat_find_stream_info(input, nullptr);
    const auto add = [&tags](const AVDictionary *dictionary) {
        // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry. Passing the previous entry
        // back continues after it, and a null result ends the loop.
        const AVDictionaryEntry *entry = nullptr;
        while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
            tags.insert(QString::fromUtf8(entry->key).toLower(), QString::fromUtf8(entry->value));
    };
    // The file's tags go in first and the stream's second. QMap::insert() replaces, so a key found
    // in both places ends up with the stream's value.
    add(input->metadata);
    // A negative result means that no audio stream was found, and the file's own tags are then the
    // whole answer.
    const int audio = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio >= 0)
        add(input->streams[audio]->metadata);
    avformat_close_input(&input);
    return tags;
}

// TagLib's unified view of a file's tags, keys as TagLib names them.
Tags tagLibProperties(const QString &path)
{
    Tags tags;
    // The false skips reading the audio properties, as the tags are all that is wanted here.
    const TagLib::FileRef file(QFile::encodeName(path).constData(), false);
    if (file.isNull())
        return tags;
    const TagLib::PropertyMap map = file.file()->properties();
    // A key may hold several values. They are joined with a comma and a space, so a field written
    // twice shows up as a longer text and fails an exact comparison.
    for (const auto &[key, values] : map)
        tags.insert(QString::fromStdString(key.to8Bit(true)),
                    QString::fromStdString(values.toString(", ").to8Bit(true)));
    return tags;
}

// One line for failure messages: "key=value" pairs in key order, each value cut to 60 characters
// so that a long description does not drown the rest.
QString dump(const Tags &tags)
{
    QStringList lines;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        lines.append(it.key() + u'=' + it.value().left(60));
    return lines.join(u"; "_s);
}

// Two sentences, so that mp4Atoms() can start a second chapter at "The second", which is at offset
// 28. That phrase must stay in the text: indexOf() would give -1 without it.
const QString Text = u"The first sentence is here. The second sentence follows it."_s;

// Every detail is filled in. The line break in the description is deliberate: the tests expect it
// back as a space, "Una història. De molins.", and the accented letters show whether a tag's
// encoding survives the round trip.
BookInfo fullBook()
{
    BookInfo book;
    book.title = u"El molí"_s;
    book.author = u"Anna Serra"_s;
    book.language = u"ca"_s;
    book.details.series = u"Les estacions"_s;
    book.details.seriesPart = u"2"_s;
    book.details.publisher = u"Edicions del Mar"_s;
    book.details.date = u"2019-05-01"_s;
    book.details.description = u"Una història.\nDe molins."_s;
    book.details.isbn = u"9780306406157"_s;
    return book;
}

} // namespace

// Each file test runs a real conversion through convert(), then opens the resulting files with one
// or both tag readers and compares field by field. The last pair of functions checks the
// narrator's name alone and converts nothing. The tests share the settings folder, while the
// output folder is replaced at each conversion.
class TestBookTags : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyFormat_data();
    void everyFormat();
    void mp4Atoms();
    void mp3Frames();
    void bookWithoutDetails_data();
    void bookWithoutDetails();
    void narratorName_data();
    void narratorName();

private:
    // Gives the paths of the finished files, or an empty list when the conversion did not finish.
    // The paths are good until the next call, which replaces the folder they are in.
    QStringList convert(const BookInfo &book, OutputFormat format, bool singleFile);
    QTemporaryDir m_config;
    // Assigned anew by each convert(), which deletes the folder of the conversion before it.
    std::unique_ptr<QTemporaryDir> m_work;
};

void TestBookTags::initTestCase()
{
    // English is chosen explicitly because everyFormat() compares a whole translated sentence, the
    // comment "Voice: Catalan (ca). Speed: 0.".
    QVERIFY(installCoreTranslator(u"en"_s));
    QVERIFY(m_config.isValid());
    // Set before the first conversion, so that the settings it writes land in the temporary folder
    // and not in the user's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    ::umask(022);
    av_log_set_level(AV_LOG_ERROR);
}

QStringList TestBookTags::convert(const BookInfo &book, OutputFormat format, bool singleFile)
{
    m_work = std::make_unique<QTemporaryDir>();
    ConversionRequest request;
    request.text = Text;
    request.voiceFileName = u"Llibre"_s;
    request.format = format;
    request.singleFile = singleFile;
    request.baseFolder = m_work->path();
    request.source = u"-"_s;
    request.book = book;
    // A failed listing is treated as an empty one: the loop has nothing to go through and the
    // voice stays null.
    const Result<QList<VoiceToken>> voices = installedVoices();
    for (const VoiceToken &voice : voices ? *voices : QList<VoiceToken>()) {
        if (voice.id == u"roa/ca"_s)
            request.voice = voice;
    }
    // A missing voice warns without stopping the conversion, so the log explains a narrator check
    // that fails later.
    if (request.voice.isNull())
        qWarning("eSpeak NG's Catalan voice is not installed");
    ConversionDriver driver;
    const ConversionResult result = driver.convert(request);
    if (result.status != ConversionResult::Status::Finished)
        qWarning("%s", qPrintable(result.message));
    // Files of an unfinished conversion are dropped on purpose. The callers check the list for
    // emptiness or size first, and the warning above gives the reason.
    return result.status == ConversionResult::Status::Finished ? result.files : QStringList();
}

void TestBookTags::everyFormat_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<bool>("singleFile");
    // What libavformat reads (as ffprobe shows it, and servers read it)
    // beyond what every format has; empty for a key the format has no field
    // for.
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("mp3 pieces") << OutputFormat::Mp3 << false << QStringList();
    QTest::newRow("mp3 one file") << OutputFormat::Mp3 << true << QStringList();
    QTest::newRow("m4b") << OutputFormat::M4b << false << QStringList();
    QTest::newRow("opus") << OutputFormat::Opus << false << QStringList();
    // The keys named here are skipped by expect(). The narrator is still checked for WAV, under
    // "istr" instead of "composer".
    QTest::newRow("wav") << OutputFormat::Wav << false
                         << QStringList{u"composer"_s, u"publisher"_s, u"series"_s,
                                        u"series-part"_s, u"isbn"_s};
}

void TestBookTags::everyFormat()
{
    QFETCH(OutputFormat, format);
    QFETCH(bool, singleFile);
    QFETCH(QStringList, absent);
    const QStringList files = convert(fullBook(), format, singleFile);
    QVERIFY(!files.isEmpty());
    for (const QString &path : files) {
        const Tags tags = libavTags(path);
        // A failing QVERIFY2 returns from this lambda and not from the test, so the remaining
        // fields are still compared and reported in the same run.
        const auto expect = [&](const QString &key, const QString &value) {
            if (absent.contains(key))
                return;
            QVERIFY2(tags.value(key) == value,
                     qPrintable(u"%1: %2 is \"%3\", not \"%4\"; all: %5"_s.arg(
                         path, key, tags.value(key), value, dump(tags))));
        };
        // The composer field holds the narrator, not the author. The author is checked as
        // album_artist at the end of the loop.
        expect(u"composer"_s, u"Catalan (eSpeak NG)"_s);
        expect(u"publisher"_s, u"Edicions del Mar"_s);
        expect(u"series"_s, u"Les estacions"_s);
        expect(u"series-part"_s, u"2"_s);
        expect(u"isbn"_s, u"9780306406157"_s);
        // RIFF INFO has its own four-letter fields, and libavTags() has put their names in lower
        // case. The description is expected in ISBJ and the narrator in ISTR. The checks after
        // this branch do not apply to WAV, hence the continue.
        if (format == OutputFormat::Wav) {
            QCOMPARE(tags.value(u"date"_s), u"2019-05-01"_s);
            QCOMPARE(tags.value(u"isbj"_s), u"Una història. De molins."_s);
            QCOMPARE(tags.value(u"istr"_s), u"Catalan (eSpeak NG)"_s);
            continue;
        }
        // Comparing the start accepts both a full date and a bare year, so "2019-05-01" and "2019"
        // pass alike.
        QVERIFY2(tags.value(u"date"_s).startsWith(u"2019"_s), qPrintable(dump(tags)));
        // libavformat reads an Ogg file's DESCRIPTION as its comment.
        const QString descriptionKey =
            format == OutputFormat::Opus ? u"comment"_s : u"description"_s;
        QVERIFY2(tags.value(descriptionKey) == u"Una història. De molins."_s,
                 qPrintable(dump(tags)));
        if (format == OutputFormat::Opus) {
            // TagLib keeps DESCRIPTION and COMMENT apart, so this second reading shows that both
            // fields were written, which the libavformat view cannot tell.
            const Tags properties = tagLibProperties(path);
            QCOMPARE(properties.value(u"DESCRIPTION"_s), u"Una història. De molins."_s);
            QCOMPARE(properties.value(u"SERIESPART"_s), u"2"_s);
            QCOMPARE(properties.value(u"COMMENT"_s), u"Voice: Catalan (ca). Speed: 0."_s);
        }
        QCOMPARE(tags.value(u"album_artist"_s), u"Anna Serra"_s);
    }
}

void TestBookTags::mp4Atoms()
{
    // The movement atoms as Apple's players read them, beside the freeform
    // ones; the audio and chapters stay readable after TagLib's save.
    BookInfo book = fullBook();
    // A chapter is a title and the offset in the text where it starts, here 0 and 28.
    book.chapters = {{u"Primer"_s, 0}, {u"Segon"_s, Text.indexOf(u"The second")}};
    const QStringList files = convert(book, OutputFormat::M4b, false);
    QCOMPARE(files.size(), 1);
    TagLib::MP4::File file(QFile::encodeName(files.first()).constData());
    QVERIFY(file.isValid());
    const TagLib::MP4::ItemMap &items = file.tag()->itemMap();
    // An absent atom gives an empty string, so a missing field fails its comparison without a
    // look-up of a key that is not there.
    const auto text = [&items](const char *key) {
        return items.contains(key)
                   ? QString::fromStdString(items[key].toStringList().toString().to8Bit(true))
                   : QString();
    };
    QCOMPARE(text("\251mvn"), u"Les estacions"_s);
    QVERIFY(items.contains("\251mvi"));
    // The part was given as the text "2" but is stored in this atom as an integer, so it is read
    // with toInt().
    QCOMPARE(items["\251mvi"].toInt(), 2);
    QCOMPARE(text("\251wrt"), u"Catalan (eSpeak NG)"_s);
    QCOMPARE(text("\251pub"), u"Edicions del Mar"_s);
    QCOMPARE(text("----:com.apple.iTunes:SERIES"), u"Les estacions"_s);
    QCOMPARE(text("----:com.apple.iTunes:ISBN"), u"9780306406157"_s);
    QCOMPARE(text("ldes"), u"Una història. De molins."_s);
    QCOMPARE(text("\251nam"), u"El molí"_s);
    QVERIFY(items.contains("stik"));
    // libavformat still finds both chapters and every sample.
    AVFormatContext *input = nullptr;
    QCOMPARE(
        avformat_open_input(&input, QFile::encodeName(files.first()).constData(), nullptr, nullptr),
        0);
    QVERIFY(avformat_find_stream_info(input, nullptr) >= 0);
    // Checked before the loop, which indexes both chapters without looking at the count again.
    QCOMPARE(input->nb_chapters, 2u);
    for (unsigned i = 0; i < 2; ++i) {
        const AVDictionaryEntry *title =
            av_dict_get(input->chapters[i]->metadata, "title", nullptr, 0);
        QCOMPARE(title ? QString::fromUtf8(title->value) : QString(),
                 i == 0 ? u"Primer"_s : u"Segon"_s);
    }
    // The second chapter must start later than the first, which shows that its text offset was
    // turned into a time.
    QVERIFY(input->chapters[1]->start > input->chapters[0]->start);
    AVPacket *packet = av_packet_alloc();
    int packets = 0;
    int errors = 0;
    // Reads the file to its end. AVERROR_EOF is the normal way out; another error is counted and
    // also ends the loop, since reading on could fail for ever.
    while (true) {
        const int got = av_read_frame(input, packet);
        if (got == AVERROR_EOF)
            break;
        if (got < 0) {
            ++errors;
            break;
        }
        ++packets;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    // The counts are checked after the packet and the input have been freed, so a failure here
    // leaks neither.
    QCOMPARE(errors, 0);
    QVERIFY(packets > 10);
}

void TestBookTags::mp3Frames()
{
    const QStringList files = convert(fullBook(), OutputFormat::Mp3, true);
    QCOMPARE(files.size(), 1);
    TagLib::MPEG::File file(QFile::encodeName(files.first()).constData());
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag();
    QVERIFY(tag);
    // Takes the first frame with this ID, or an empty string when the tag has none.
    const auto frame = [tag](const char *id) {
        const TagLib::ID3v2::FrameList frames = tag->frameList(id);
        return frames.isEmpty() ? QString()
                                : QString::fromStdString(frames.front()->toString().to8Bit(true));
    };
    QCOMPARE(frame("TCOM"), u"Catalan (eSpeak NG)"_s);
    QCOMPARE(frame("MVNM"), u"Les estacions"_s);
    QCOMPARE(frame("MVIN"), u"2"_s);
    QCOMPARE(frame("TPUB"), u"Edicions del Mar"_s);
    QCOMPARE(frame("TDRC"), u"2019-05-01"_s);
    QCOMPARE(frame("TPE2"), u"Anna Serra"_s);
    // The series is expected twice: in the movement frames checked above, and under the plain
    // names SERIES and SERIES-PART, which everyFormat() looks for in lower case.
    const Tags properties = tagLibProperties(files.first());
    QCOMPARE(properties.value(u"MOVEMENTNAME"_s), u"Les estacions"_s);
    QCOMPARE(properties.value(u"SERIES"_s), u"Les estacions"_s);
    QCOMPARE(properties.value(u"SERIES-PART"_s), u"2"_s);
    QCOMPARE(properties.value(u"ISBN"_s), u"9780306406157"_s);
    QCOMPARE(properties.value(u"DESCRIPTION"_s), u"Una història. De molins."_s);
}

void TestBookTags::bookWithoutDetails_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("mp3") << OutputFormat::Mp3;
    QTest::newRow("m4b") << OutputFormat::M4b;
    QTest::newRow("opus") << OutputFormat::Opus;
}

void TestBookTags::bookWithoutDetails()
{
    // No field is written empty, and a number without its series is not
    // written at all; the narrator is there all the same.
    QFETCH(OutputFormat, format);
    // The author is left out too, which is why album_artist is among the keys that must be absent.
    BookInfo book;
    book.title = u"Sense res"_s;
    book.details.seriesPart = u"3"_s;
    const QStringList files = convert(book, format, true);
    QVERIFY(!files.isEmpty());
    const Tags tags = libavTags(files.first());
    // Both spellings of the part number are looked for, since the Opus file uses SERIESPART and
    // the others series-part.
    for (const QString &key : {u"publisher"_s, u"series"_s, u"series-part"_s, u"seriespart"_s,
                               u"isbn"_s, u"description"_s, u"date"_s, u"album_artist"_s})
        QVERIFY2(!tags.contains(key), qPrintable(key + u": "_s + dump(tags)));
    QCOMPARE(tags.value(u"composer"_s), u"Catalan (eSpeak NG)"_s);
}

void TestBookTags::narratorName_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("narrator");
    // The rule these rows fix: the last pair of brackets in the description goes, and the speech
    // engine's name is put in its place. Brackets earlier in the name stay, as in "English (Great
    // Britain)".
    QTest::newRow("espeak") << u"roa/ca"_s << u"Catalan (ca)"_s << u"Catalan (eSpeak NG)"_s;
    QTest::newRow("brackets in the name") << u"gmw/en"_s << u"English (Great Britain) (en-gb)"_s
                                          << u"English (Great Britain) (eSpeak NG)"_s;
    QTest::newRow("espeak with its file name")
        << u"roa/ca"_s << u"Catalan (ca, roa/ca)"_s << u"Catalan (eSpeak NG)"_s;
    // For Festival the brackets hold the engine and the speaker: "(Festival, ona)" becomes ", ona
    // (Festival)", so the speaker is kept and the engine comes last.
    QTest::newRow("festival") << u"festival/upc_ca_ona_hts"_s << u"Català natural (Festival, ona)"_s
                              << u"Català natural, ona (Festival)"_s;
    QTest::newRow("no details") << u"x"_s << u"Plain"_s << u"Plain (eSpeak NG)"_s;
}

void TestBookTags::narratorName()
{
    QFETCH(QString, id);
    QFETCH(QString, description);
    QTEST(veltrano::narratorName(VoiceToken{id, description, u"ca"_s}), "narrator");
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestBookTags)
#include "tst_booktags.moc"
