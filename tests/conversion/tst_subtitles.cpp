// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"
#include "conversion/folderlock.h"
#include "conversion/manifest.h"
#include "conversion/subtitles.h"
#include "documents/pronunciation.h"
#include "speech/voices.h"
#include "support/audiofiles.h"

#include <sndfile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace veltrano;

namespace {

// Checks how speech timings become subtitle cues and the SRT, WebVTT and LRC files written from
// them. The first tests feed Subtitles with fixed texts, format lists and made-up timings. The
// later ones run whole conversions with installed voices, read the written files back through
// strict parsers of the test's own, and compare the cues with the pauses heard in the audio and
// with the source text. A parser reports trouble through a problem string that success leaves
// untouched, so that string has to be looked at before the cues are used. Conversions write to a
// temporary folder made anew for each test row.
struct ParsedCue
{
    // Both times are milliseconds from the start of the audio file, which lets the last end be
    // compared with the length of the audio.
    qint64 startMs = 0;
    qint64 endMs = 0;
    // Text lines as a viewer would show them: the number and timing lines are left out, and WebVTT
    // escapes are already undone.
    QStringList lines;
};

// Adds up four neighbouring captures, hours, minutes, seconds and milliseconds, beginning at group
// first. The timing patterns hold two clocks in a row, so 1 reads the start and 5 the end:
// "00:01:02,345" gives 60000 + 2000 + 345 = 62345.
qint64 clockMs(const QRegularExpressionMatch &match, int first)
{
    return match.captured(first).toLongLong() * 3600000 +
           match.captured(first + 1).toLongLong() * 60000 +
           match.captured(first + 2).toLongLong() * 1000 + match.captured(first + 3).toLongLong();
}

// A strict SubRip reader: numbered blocks from 1, "HH:MM:SS,mmm -->
// HH:MM:SS,mmm", one or two non-empty lines, a blank line after each block.
// Fails the test at the first thing out of place.
QList<ParsedCue> parseSrt(const QByteArray &bytes, QString *problem)
{
    QList<ParsedCue> cues;
    const QString text = QString::fromUtf8(bytes);
    // The blank line after the last cue is required too. Empty input fails here, so an empty file
    // counts as a problem and not as a list without cues.
    if (!text.endsWith(QStringLiteral("\n\n"))) {
        *problem = QStringLiteral("no blank line at the end");
        return {};
    }
    const QRegularExpression timing(QStringLiteral(
        R"(^(\d{2}):([0-5]\d):([0-5]\d),(\d{3}) --> (\d{2}):([0-5]\d):([0-5]\d),(\d{3})$)"));
    // The closing blank line comes off before the split; left on, it would yield an empty last
    // block that fails as a cue.
    const QStringList blocks = text.chopped(2).split(QStringLiteral("\n\n"));
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QStringList lines = blocks[i].split(u'\n');
        // Three or four lines are the number, the timing and one or two lines of text. The number
        // is compared as a string, so a gap, a repeat or a leading zero fails as well.
        if (lines.size() < 3 || lines.size() > 4 || lines[0] != QString::number(i + 1)) {
            *problem = QStringLiteral("block %1 is no cue: %2").arg(i + 1).arg(blocks[i]);
            return {};
        }
        const QRegularExpressionMatch match = timing.match(lines[1]);
        if (!match.hasMatch()) {
            *problem = QStringLiteral("bad timing line: ") + lines[1];
            return {};
        }
        // Groups 1 to 4 are the start and 5 to 8 the end. That the end follows the start is not
        // checked here but in cuesAgainstAudio().
        ParsedCue cue{clockMs(match, 1), clockMs(match, 5), lines.mid(2)};
        for (const QString &line : cue.lines) {
            // Padding is rejected along with blank lines, so the callers can compare the text
            // exactly without trimming it first.
            if (line.trimmed().isEmpty() || line != line.trimmed()) {
                *problem = QStringLiteral("blank or padded line in cue %1").arg(i + 1);
                return {};
            }
        }
        cues.append(cue);
    }
    return cues;
}

// A strict WebVTT reader for what a cue file without settings may hold: the
// signature, cues of a timing line and text lines, text without "-->" and
// with "<" and "&" only as escapes (the text comes back unescaped).
QList<ParsedCue> parseVtt(const QByteArray &bytes, QString *problem)
{
    const QString text = QString::fromUtf8(bytes);
    if (!text.startsWith(QStringLiteral("WEBVTT\n\n")) || !text.endsWith(QStringLiteral("\n\n"))) {
        *problem = QStringLiteral("no WEBVTT signature or no blank line at the end");
        return {};
    }
    const QRegularExpression timing(QStringLiteral(
        R"(^(\d{2}):([0-5]\d):([0-5]\d)\.(\d{3}) --> (\d{2}):([0-5]\d):([0-5]\d)\.(\d{3})$)"));
    // Finds an ampersand that begins none of the three allowed escapes, or a bare angle bracket.
    // "&amp;" passes, while "& y" and "<b>" are caught.
    const QRegularExpression badEscape(QStringLiteral("&(?!(amp|lt|gt);)|<|>"));
    QList<ParsedCue> cues;
    // The signature with its blank line is 8 characters long. What follows splits into blocks just
    // as in parseSrt().
    const QStringList blocks = text.mid(8).chopped(2).split(QStringLiteral("\n\n"));
    for (const QString &block : blocks) {
        const QStringList lines = block.split(u'\n');
        const QRegularExpressionMatch match = timing.match(lines[0]);
        // A cue has no number line here, so two or three lines are right where SubRip has three or
        // four.
        if (!match.hasMatch() || lines.size() < 2 || lines.size() > 3) {
            *problem = QStringLiteral("block is no cue: ") + block;
            return {};
        }
        ParsedCue cue{clockMs(match, 1), clockMs(match, 5), {}};
        for (QString line : lines.mid(1)) {
            // The arrow is looked for before the escapes are undone: a written "--&gt;" is allowed
            // and becomes "-->" again below, a raw one is not.
            if (line.trimmed().isEmpty() || line.contains(QStringLiteral("-->")) ||
                badEscape.match(line).hasMatch()) {
                *problem = QStringLiteral("bad cue text: ") + line;
                return {};
            }
            line.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
            line.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            // The ampersand has to come last. Done first, "&amp;lt;" would turn into "&lt;" and
            // then into "<", although the text meant was "&lt;".
            line.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            cue.lines.append(line);
        }
        cues.append(cue);
    }
    return cues;
}

// One line of an LRC file. The format gives a start but no end, so a line lasts until the time of
// the next one, and a closing line marks the end of the last.
struct LrcLine
{
    qint64 ms = 0;
    // The words without their time tags, to be compared with the joined lines of the SRT cue.
    QString text;
    // One time for each tagged word, in file order; empty when the line has no word tags.
    QList<qint64> wordMs;
};

// "[mm:ss.xx]text" lines, the text optionally "<mm:ss.xx>word ..." words.
QList<LrcLine> parseLrc(const QByteArray &bytes, QString *problem)
{
    const QRegularExpression line(QStringLiteral(R"(^\[(\d{2,}):([0-5]\d)\.(\d{2})\](.*)$)"));
    const QRegularExpression word(
        QStringLiteral(R"(<(\d{2,}):([0-5]\d)\.(\d{2})>((?:(?!<\d{2,}:[0-5]\d\.\d{2}>).)*))"));
    QList<LrcLine> lines;
    for (const QString &text : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch()) {
            *problem = QStringLiteral("bad LRC line: ") + text;
            return {};
        }
        LrcLine parsed;
        parsed.ms = match.captured(1).toLongLong() * 60000 + match.captured(2).toLongLong() * 1000 +
                    match.captured(3).toLongLong() * 10;
        parsed.text = match.captured(4);
        if (parsed.text.startsWith(u'<')) {
            QStringList words;
            auto it = word.globalMatch(parsed.text);
            while (it.hasNext()) {
                const QRegularExpressionMatch w = it.next();
                parsed.wordMs.append(w.captured(1).toLongLong() * 60000 +
                                     w.captured(2).toLongLong() * 1000 +
                                     w.captured(3).toLongLong() * 10);
                words.append(w.captured(4));
            }
            parsed.text = words.join(QString());
        }
        lines.append(parsed);
    }
    return lines;
}

// Where the voice comes back after each stretch of near-silence of at least
// 60 ms, in milliseconds; 0 too when the sound starts at once.
QList<qint64> pauseEnds(const QString &wavPath, qint64 *lengthMs)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(wavPath).constData(), SFM_READ, &info);
    if (!file)
        return {};
    // libsndfile counts in frames, one sample per channel, so the buffer needs frames times
    // channels.
    QList<short> samples(info.frames * info.channels);
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    *lengthMs = info.frames * 1000 / info.samplerate;
    // The 60 ms as a number of frames: at 22050 Hz that is 1323.
    const qint64 minimum = info.samplerate * 60 / 1000;
    // The list starts with 0, so it holds at least one entry once the file has been opened. The
    // caller relies on this when it dereferences the nearest pause end.
    QList<qint64> ends{0};
    qint64 quiet = 0;
    for (qint64 i = 0; i < info.frames; ++i) {
        // Looks at the first channel only. Values up to 300 of 32767 count as silence; the short
        // quiet runs where a wave crosses zero end at the next loud sample, before they reach the
        // minimum.
        if (std::abs(samples[i * info.channels]) <= 300) {
            ++quiet;
            continue;
        }
        // A pause is noted when sound returns, not when it begins, so silence at the very end of
        // the file adds no entry.
        if (quiet >= minimum)
            ends.append(i * 1000 / info.samplerate);
        quiet = 0;
    }
    return ends;
}

// The cues as FFmpeg's demuxer for the file's kind reads them (what players
// built on it show): each subtitle packet's time and text.
QList<ParsedCue> demuxedCues(const QString &path, QString *problem)
{
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        *problem = QStringLiteral("FFmpeg cannot open ") + path;
        return {};
    }
    QList<ParsedCue> cues;
    if (avformat_find_stream_info(input, nullptr) < 0 || input->nb_streams != 1 ||
        input->streams[0]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) {
        *problem = QStringLiteral("no subtitle stream in ") + path;
        avformat_close_input(&input);
        return {};
    }
    const AVRational timeBase = input->streams[0]->time_base;
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char *>(packet->data), packet->size);
        const qint64 start = av_rescale_q(packet->pts, timeBase, AVRational{1, 1000});
        cues.append({start, start + av_rescale_q(packet->duration, timeBase, AVRational{1, 1000}),
                     text.trimmed().split(u'\n')});
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return cues;
}

// Control characters a subtitle file holds (but its line feeds), as
// "U+XXXX" each.
QStringList controlsIn(const QByteArray &bytes)
{
    QStringList found;
    for (const QChar c : QString::fromUtf8(bytes)) {
        if (c.category() == QChar::Other_Control && c != u'\n')
            found.append(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')));
    }
    return found;
}

// The onset of sound after `from`: the first sample above 1% of full scale.
qint64 onsetAfter(const QList<float> &samples, qint64 from)
{
    for (qint64 i = qMax<qint64>(0, from); i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 0.01f)
            return i;
    }
    return -1;
}

// Joins the cues from index from onwards with single blanks, the same spacing that
// QString::simplified() gives the source text. Passing 1 leaves out a spoken header.
QString cueText(const QList<ParsedCue> &cues, qsizetype from)
{
    QStringList texts;
    for (qsizetype i = from; i < cues.size(); ++i)
        texts.append(cues[i].lines.join(u' '));
    return texts.join(u' ');
}

// Sentences of a few words each, so that every one is a cue of its own.
const QString ShortSentences = QStringLiteral(
    "La plaça era plena de gent. Ningú no sabia per què. El tren s'havia aturat al pont. "
    "L'àvia en parlava. Tothom l'escoltava.");

// Returns the first installed voice whose id starts with the argument or, except for Festival,
// whose language equals it. The result is empty both when the voices cannot be listed and when
// none fits, so callers test it before converting. An empty argument would match any voice.
QString firstVoiceOf(const QString &idPrefix)
{
    const Result<QList<VoiceToken>> voices = installedVoices();
    if (!voices)
        return QString();
    for (const VoiceToken &voice : *voices) {
        // An eSpeak NG voice by its language ("roa/ca" speaks "ca"), a
        // Festival one by its id.
        const bool festival = voice.id.startsWith(QStringLiteral("festival/"));
        if (voice.id.startsWith(idPrefix) || (!festival && voice.language == idPrefix))
            return voice.id;
    }
    return QString();
}

} // namespace

class TestSubtitles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void parseList_data();
    void parseList();
    void lines_data();
    void lines();
    void cuesOfTimings_data();
    void cuesOfTimings();
    void vttEscapesText();
    void hostileTextReadByFfmpeg_data();
    void hostileTextReadByFfmpeg();
    void oneFileBookHasOneSetOfSubtitles_data();
    void oneFileBookHasOneSetOfSubtitles();
    void mp3CuesStartWithTheVoice();
    void oneFileBookKeptOnlyWithItsSubtitles();
    void singleMp3ChaptersStartWithTheVoice();

    void cuesAgainstAudio_data();
    void cuesAgainstAudio();
    void cancelledLeavesNoSubtitlesWithoutAudio_data();
    void cancelledLeavesNoSubtitlesWithoutAudio();
    void resumeKeepsOrMakesSubtitles();
    void foreignSubtitleFileIsNotOverwritten();
    void oneFileBookLeavesPieceNamesAlone();

private:
    // Builds the request the conversion tests start from; a test then changes the fields it is
    // about.
    ConversionRequest request(const QString &text, OutputFormat format, bool single) const;

    // Replaced by init(), which deletes the previous folder with everything in it, so no row finds
    // files of an earlier one.
    std::unique_ptr<QTemporaryDir> m_work;
};

// A failed check in here makes QtTest pass over the test function, so no conversion starts without
// a valid folder.
void TestSubtitles::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

// Needs m_work, so it may be called only after init(). The voice id stays empty when no Catalan
// voice is installed; cuesAgainstAudio() checks for that.
ConversionRequest TestSubtitles::request(const QString &text, OutputFormat format,
                                         bool single) const
{
    ConversionRequest request;
    request.text = text;
    // Gives both the folder and the stem of the files in it: "llibre/llibre.srt" for a single
    // file, "llibre0001" for the first numbered one.
    request.voiceFileName = QStringLiteral("llibre");
    request.format = format;
    request.singleFile = single;
    request.baseFolder = m_work->path();
    request.voice = VoiceToken{firstVoiceOf(QStringLiteral("ca")), QString(), QStringLiteral("ca")};
    request.pauses = Pauses{300, 600, 1500, 800};
    // All three formats by default, since most checks compare them with each other; the resume
    // test narrows the list.
    request.subtitles = {SubtitleFormat::Srt, SubtitleFormat::Vtt, SubtitleFormat::Lrc};
    return request;
}

void TestSubtitles::parseList_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<bool>("valid");
    // Number of formats after repeats are merged. It is not read for an invalid list.
    QTest::addColumn<int>("count");
    QTest::newRow("all three") << "srt,vtt,lrc" << true << 3;
    QTest::newRow("one, upper case, blanks") << " VTT " << true << 1;
    QTest::newRow("twice the same") << "lrc,lrc" << true << 1;
    QTest::newRow("unknown name") << "srt,ass" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // One empty item spoils the whole list; it is not skipped.
    QTest::newRow("empty item") << "srt,,vtt" << false << 0;
}

void TestSubtitles::parseList()
{
    QFETCH(QString, names);
    QFETCH(bool, valid);
    QFETCH(int, count);
    const std::optional<QList<SubtitleFormat>> formats = Subtitles::parseList(names);
    QCOMPARE(formats.has_value(), valid);
    // The size is read only when there is a value, because dereferencing an empty optional is
    // undefined.
    if (valid)
        QCOMPARE(formats->size(), count);
}

void TestSubtitles::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("short") << "Hola, món." << QStringList{"Hola, món."};
    QTest::newRow("line breaks and blanks inside")
        << "  Hola,\r\n\tmón.  " << QStringList{"Hola, món."};
    // Two lines about as long, but never a word that leans on the next at
    // a line's end ("al" goes with "mig").
    QTest::newRow("long: balanced, no preposition at the end")
        << "Ningú no sabia per què s'havia aturat al mig del pont, però tothom en parlava."
        << QStringList{"Ningú no sabia per què s'havia aturat",
                       "al mig del pont, però tothom en parlava."};
    QTest::newRow("a conjunction and a preposition stay with what follows")
        << "Premeu el botó que vulgueu de la llista i a continuació deixeu anar."
        << QStringList{"Premeu el botó que vulgueu de la llista", "i a continuació deixeu anar."};
    QTest::newRow("after punctuation first")
        << "Va arribar a casa molt cansat després del viatge, i es va adormir al sofà."
        << QStringList{"Va arribar a casa molt cansat després del viatge,",
                       "i es va adormir al sofà."};
    QTest::newRow("a short quote kept whole")
        << "Aleshores li va dir «no tornis mai més a casa» i va marxar cap a l'estació."
        << QStringList{"Aleshores li va dir «no tornis mai més a casa»",
                       "i va marxar cap a l'estació."};

    QTest::newRow("only blanks") << " \n " << QStringList();
}

void TestSubtitles::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(Subtitles::lines(text), expected);
}

void TestSubtitles::cuesOfTimings_data()
{
    // A spoken text with its sentences and (optionally) word times, at
    // 1000 samples a second so that samples are milliseconds.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("header");
    QTest::addColumn<bool>("words");
    QTest::addColumn<qint64>("msPerChar");
    QTest::addColumn<QStringList>("expected"); // "start-end|line|line"

    QTest::newRow("header one cue, then one per sentence")
        << "llibre. 1.\n\rHola. Adéu." << qsizetype(12) << true << qint64(10)
        << QStringList{"0-120|llibre. 1.", "120-180|Hola.", "180-230|Adéu."};
    // 110 characters: too long for two lines; cut after the comma.
    QTest::newRow("long sentence cut at its clause mark")
        << "Ningú no sabia per què s'havia aturat el tren al pont de pedra, però tothom en "
           "parlava a la plaça aquell vespre."
        << qsizetype(0) << true << qint64(10)
        << QStringList{"0-640|Ningú no sabia per què s'havia|aturat el tren al pont de pedra,",
                       "640-1120|però tothom en parlava|a la plaça aquell vespre."};
    // No sentence end and slow speech: never a cue of more than 10 s.
    QTest::newRow("no full stop, cut every 10 s at words")
        << "un dos tres quatre cinc sis set vuit nou deu" << qsizetype(0) << true << qint64(500)
        << QStringList{"0-9500|un dos tres quatre", "9500-18500|cinc sis set vuit",
                       "18500-22000|nou deu"};
    // Festival gives no word times: cut in proportion to the characters.
    QTest::newRow("no word times: in proportion")
        << "Ningú no sabia per què s'havia aturat el tren al pont de pedra, però tothom en "
           "parlava a la plaça aquell vespre."
        << qsizetype(0) << false << qint64(10)
        << QStringList{"0-640|Ningú no sabia per què s'havia|aturat el tren al pont de pedra,",
                       "640-1120|però tothom en parlava|a la plaça aquell vespre."};
}

// Builds a RenderedAudio by hand, in which a character's position times msPerChar is its time, and
// checks the cues made of it. No voice takes part, so the expected times are exact.
void TestSubtitles::cuesOfTimings()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, header);
    QFETCH(bool, words);
    QFETCH(qint64, msPerChar);
    QFETCH(QStringList, expected);
    RenderedAudio audio;
    audio.sampleRate = 1000;
    audio.samples = text.size() * msPerChar;
    // A sentence takes the blanks after its full stop with it, so the next one starts at its first
    // letter. The last alternative lets a text without a full stop count as one sentence.
    static const QRegularExpression sentence(QStringLiteral(R"([^.]+(\.\s*|$))"));
    for (auto it = sentence.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        audio.sentences.append(
            {m.capturedStart(), m.capturedLength(), m.capturedStart() * msPerChar});
    }
    static const QRegularExpression word(QStringLiteral(R"(\S+)"));
    // With words false the loop does not run and audio.words stays empty, which leads to the cuts
    // in proportion.
    for (auto it = word.globalMatch(text); words && it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        audio.words.append({m.capturedStart(), m.capturedLength(), m.capturedStart() * msPerChar});
    }
    // cues() works on positions in the spoken text and asks this function for the text to show
    // between two of them. Here both texts are the same.
    const QList<Cue> cues = Subtitles::cues(
        audio, header, [&](qsizetype from, qsizetype to) { return text.mid(from, to - from); });
    QStringList got;
    for (const Cue &cue : cues)
        got.append(QStringLiteral("%1-%2|").arg(cue.startMs).arg(cue.endMs) + cue.lines.join(u'|'));
    QCOMPARE(got, expected);
    // These hold for any row: no cue exceeds the limit, and a cue carries words exactly when the
    // audio had word times.
    for (const Cue &cue : cues) {
        QVERIFY(cue.endMs - cue.startMs <= Subtitles::LongestCueMs);
        QCOMPARE(cue.words.isEmpty(), !words);
    }
}

// Goes through vtt() and back through parseVtt(), which refuses raw brackets and arrows. It passes
// only if the text was escaped in the file and comes out unchanged.
void TestSubtitles::vttEscapesText()
{
    // Text from a document is no markup: a tag or an arrow in it stays text.
    Cue cue{0, 1000, {QStringLiteral("a <b>x</b> & y --> z")}, {}};
    QString problem;
    const QList<ParsedCue> parsed = parseVtt(Subtitles::vtt({cue}), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(parsed.size(), 1);
    QCOMPARE(parsed[0].lines, cue.lines);
}

void TestSubtitles::hostileTextReadByFfmpeg_data()
{
    // A sentence of a document, and what the reader is to see of it.
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a timing line in the text") << "00:00:01,000 --> 00:00:02,000 INJECT"
                                               << "00:00:01,000 --> 00:00:02,000 INJECT";
    QTest::newRow("a cue number and timing on lines of their own")
        << "Fi.\n\n2\n00:00:05,000 --> 00:00:06,000\nfals"
        << "Fi. 2 00:00:05,000 --> 00:00:06,000 fals";
    QTest::newRow("longer arrows") << "a ---> b -->"
                                   << "a ---> b -->";
    QTest::newRow("a blank line") << "primer\n\n\nsegon"
                                  << "primer segon";
    QTest::newRow("escape sequences") << "\x1b[31mvermell\x1b[0m i \x1b]0;títol\x07 fi"
                                      << "[31mvermell[0m i ]0;títol fi";
    QTest::newRow("NUL, BEL and DEL") << QString(QStringLiteral("a") + QChar(0) +
                                                 QStringLiteral("b\x07"
                                                                "c\x7f"
                                                                "d"))
                                      << "abcd";
    QTest::newRow("C1 codes, NEL a line break")
        << QStringLiteral("u\u0085dos\u009b1m tres\u0080") << "u dos1m tres";
    QTest::newRow("carriage returns and separators")
        << QStringLiteral("a\r\rb\u2028c\u2029d\fe\vf\tg") << "a b c d e f g";
    QTest::newRow("markup and WebVTT words") << "WEBVTT NOTE <b>x</b> & y <00:00:01.000>"
                                             << "WEBVTT NOTE <b>x</b> & y <00:00:01.000>";
    QTest::newRow("LRC times in the text") << "[00:10.00] deu <00:05.00>cinc [12:34]"
                                           << "[00:10.00] deu <00:05.00>cinc [12:34]";
    // Nothing to show: no cue at all, not an empty one.
    QTest::newRow("only control characters") << "\x1b\x07\x1b"
                                             << "";
}

void TestSubtitles::hostileTextReadByFfmpeg()
{
    QFETCH(QString, sentence);
    QFETCH(QString, shown);
    // Three sentences heard 50 ms a character, with their words, the middle
    // one the hostile one.
    const QString before = QStringLiteral("Abans de res. ");
    const QString text = before + sentence + QStringLiteral(" Després de tot.");
    constexpr qint64 MsPerChar = 50;
    RenderedAudio audio;
    audio.sampleRate = 1000;
    audio.samples = text.size() * MsPerChar;
    const qsizetype after = before.size() + sentence.size() + 1;
    audio.sentences = {{0, before.size(), 0},
                       {before.size(), sentence.size() + 1, before.size() * MsPerChar},
                       {after, text.size() - after, after * MsPerChar}};
    static const QRegularExpression word(QStringLiteral(R"(\S+)"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        audio.words.append({m.capturedStart(), m.capturedLength(), m.capturedStart() * MsPerChar});
    }
    const QList<Cue> cues = Subtitles::cues(
        audio, 0, [&](qsizetype from, qsizetype to) { return text.mid(from, to - from); });
    QStringList expected{QStringLiteral("Abans de res.")};
    if (!shown.isEmpty())
        expected.append(shown);
    expected.append(QStringLiteral("Després de tot."));
    QCOMPARE(cues.size(), expected.size());

    const QString base = m_work->filePath(QStringLiteral("cues"));
    const Result<QStringList> written = Subtitles::write(
        base, {SubtitleFormat::Srt, SubtitleFormat::Vtt, SubtitleFormat::Lrc}, cues);
    QVERIFY2(written.ok(), qPrintable(written.error()));
    for (const char *extension : {".srt", ".vtt", ".lrc"}) {
        const QStringList controls = controlsIn(audiofiles::readAll(base + extension));
        QVERIFY2(controls.isEmpty(), qPrintable(controls.join(u' ')));
    }

    // FFmpeg finds every cue, no more, at its time, with its text: SubRip
    // with the arrow's middle dash a non-breaking one, WebVTT escaped.
    for (const char *extension : {".srt", ".vtt"}) {
        QString problem;
        const QList<ParsedCue> read = demuxedCues(base + extension, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(read.size(), expected.size());
        const bool srt = QByteArray(extension) == ".srt";
        for (qsizetype i = 0; i < read.size(); ++i) {
            QCOMPARE(read[i].startMs, cues[i].startMs);
            QCOMPARE(read[i].endMs, cues[i].endMs);
            QVERIFY(read[i].lines.size() <= 2);
            QString got = read[i].lines.join(u' ');
            if (srt) {
                QVERIFY(!got.contains(QStringLiteral("-->")));
                got.replace(QStringLiteral("-\u2011>"), QStringLiteral("-->"));
            } else {
                got.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                    .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                    .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            }
            QCOMPARE(got, expected[i]);
        }
    }
    // The strict readers agree, and the LRC has the same lines, word by word.
    QString problem;
    QCOMPARE(parseSrt(audiofiles::readAll(base + ".srt"), &problem).size(), expected.size());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(parseVtt(audiofiles::readAll(base + ".vtt"), &problem).size(), expected.size());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QList<LrcLine> lrc = parseLrc(audiofiles::readAll(base + ".lrc"), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(lrc.size(), expected.size() + 1);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Word times, none of them the text's (in order and inside the
        // line); the word joiners unseen.
        QVERIFY(!lrc[i].wordMs.isEmpty());
        for (qsizetype w = 0; w < lrc[i].wordMs.size(); ++w) {
            QVERIFY(lrc[i].wordMs[w] >= (w == 0 ? lrc[i].ms : lrc[i].wordMs[w - 1]));
            QVERIFY(lrc[i].wordMs[w] <= lrc[i + 1].ms);
        }
        QCOMPARE(QString(lrc[i].text).remove(QChar(0x2060)), expected[i]);
    }
}

void TestSubtitles::oneFileBookHasOneSetOfSubtitles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("text");
    // Beside numbered files and a one-file MP3 or WAV, which players list
    // as a folder of files.
    QTest::addColumn<bool>("playlist");
    // Two pieces spoken apart, put together into one file.
    const QString longText = (ShortSentences + u' ').repeated(100).trimmed();
    QTest::newRow("M4B") << int(OutputFormat::M4b) << false << longText << false;
    QTest::newRow("Opus") << int(OutputFormat::Opus) << false << longText << false;
    QTest::newRow("single MP3") << int(OutputFormat::Mp3) << true << ShortSentences << true;
    QTest::newRow("single WAV") << int(OutputFormat::Wav) << true << ShortSentences << true;
}

void TestSubtitles::oneFileBookHasOneSetOfSubtitles()
{
    QFETCH(int, format);
    QFETCH(bool, single);
    QFETCH(QString, text);
    QFETCH(bool, playlist);
    const ConversionRequest asked = request(text, OutputFormat(format), single);
    QVERIFY2(!asked.voice.id.isEmpty(), "no Catalan voice of eSpeak NG");
    ConversionDriver driver;
    const ConversionResult result = driver.convert(asked);
    QVERIFY2(result.status == ConversionResult::Status::Finished, qPrintable(result.message));
    QCOMPARE(result.files.size(), 1);
    const QString book = QFileInfo(result.files.first()).fileName();
    QStringList own{book, QStringLiteral("llibre.lrc"), QStringLiteral("llibre.srt"),
                    QStringLiteral("llibre.vtt")};
    own.sort();

    // The folder holds the book, its subtitles and the program's hidden
    // files; the manifest lists the book and its subtitles.
    const QDir folder(result.folder);
    QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QString::fromLatin1(Manifest::FileName));
    names.removeAll(QString::fromLatin1(FolderLock::FileName));
    if (playlist)
        QVERIFY(names.removeOne(QStringLiteral("llibre.m3u8")));
    names.sort();
    QCOMPARE(names, own);
    QStringList listed;
    for (const Manifest::Entry &entry : Manifest::load(result.folder).entries())
        listed.append(entry.name);
    listed.sort();
    QCOMPARE(listed, own);

    // Every sentence once, in the book's time; the LRC with the time of
    // every word, in order, each inside its line.
    QString problem;
    const QList<ParsedCue> srt =
        parseSrt(audiofiles::readAll(folder.filePath("llibre.srt")), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QList<ParsedCue> vtt =
        parseVtt(audiofiles::readAll(folder.filePath("llibre.vtt")), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QList<LrcLine> lrc =
        parseLrc(audiofiles::readAll(folder.filePath("llibre.lrc")), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(cueText(srt, 0), text.simplified());
    QCOMPARE(vtt.size(), srt.size());
    QCOMPARE(lrc.size(), srt.size() + 1);
    qint64 lastWord = -1;
    for (qsizetype i = 0; i < srt.size(); ++i) {
        QCOMPARE(vtt[i].startMs, srt[i].startMs);
        QCOMPARE(lrc[i].ms, srt[i].startMs / 10 * 10);
        QCOMPARE(lrc[i].text, srt[i].lines.join(u' '));
        QVERIFY2(!lrc[i].wordMs.isEmpty(), qPrintable(lrc[i].text));
        for (const qint64 ms : lrc[i].wordMs) {
            QVERIFY(ms >= lrc[i].ms && ms >= lastWord);
            QVERIFY(ms <= lrc[i + 1].ms);
            lastWord = ms;
        }
    }
    // The last cue ends with the book as a player decodes it.
    int sampleRate = 0;
    const qsizetype samples = audiofiles::decoded(result.files.first(), &sampleRate).size();
    QVERIFY(sampleRate > 0 && samples > sampleRate);
    const qint64 lengthMs = samples * 1000 / sampleRate;
    QVERIFY2(std::abs(srt.last().endMs - lengthMs) <= 100,
             qPrintable(QStringLiteral("%1 / %2").arg(srt.last().endMs).arg(lengthMs)));
}

void TestSubtitles::mp3CuesStartWithTheVoice()
{
    // Decoded as players that honour lame's gapless header play it, a
    // numbered MP3 is heard at its WAV's times: each cue starts where the
    // voice does, within 20 ms, and the MP3 is as long as what was spoken.
    ConversionRequest asked = request(ShortSentences, OutputFormat::Mp3, false);
    asked.subtitles = {SubtitleFormat::Srt};
    QVERIFY2(!asked.voice.id.isEmpty(), "no Catalan voice of eSpeak NG");
    ConversionDriver driver;
    const ConversionResult result = driver.convert(asked);
    QVERIFY2(result.status == ConversionResult::Status::Finished, qPrintable(result.message));
    QCOMPARE(result.files.size(), 1);
    int sampleRate = 0;
    const QList<float> samples = audiofiles::decoded(result.files.first(), &sampleRate);
    QVERIFY(sampleRate > 0 && !samples.isEmpty());
    const qint64 spokenSamples = result.playingMs * sampleRate / 1000;
    QVERIFY2(
        std::abs(samples.size() - spokenSamples) <= 1152 + sampleRate / 1000,
        qPrintable(QStringLiteral("%1 decoded, %2 spoken").arg(samples.size()).arg(spokenSamples)));

    QString problem;
    const QList<ParsedCue> srt =
        parseSrt(audiofiles::readAll(result.files.first().chopped(4) + ".srt"), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(srt.size() >= 3);
    for (qsizetype i = 0; i < srt.size(); ++i) {
        // The header runs into the first sentence with no pause to find.
        if (i == 1)
            continue;
        const qint64 cueSample = srt[i].startMs * sampleRate / 1000;
        // From a little before the cue: a sentence ends in a pause of 300 ms.
        const qint64 onset = onsetAfter(samples, i == 0 ? 0 : cueSample - sampleRate / 10);
        QVERIFY(onset >= 0);
        const qint64 onsetMs = onset * 1000 / sampleRate;
        QVERIFY2(std::abs(onsetMs - srt[i].startMs) <= 20,
                 qPrintable(QStringLiteral("cue %1 at %2 ms, voice at %3 ms")
                                .arg(i + 1)
                                .arg(srt[i].startMs)
                                .arg(onsetMs)));
    }
}

void TestSubtitles::oneFileBookKeptOnlyWithItsSubtitles()
{
    // A book made without subtitles has no timings left to make them of:
    // asked for them, it is made again; then kept with them as they are.
    ConversionRequest asked = request(ShortSentences, OutputFormat::M4b, false);
    asked.subtitles.clear();
    ConversionDriver driver;
    ConversionResult result = driver.convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    const QString base = m_work->filePath(QStringLiteral("llibre/llibre"));
    QVERIFY(QFileInfo::exists(base + ".m4b"));
    QVERIFY(!QFileInfo::exists(base + ".vtt"));

    asked.subtitles = {SubtitleFormat::Vtt, SubtitleFormat::Lrc};
    result = driver.convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.keptFiles, 0);
    const QByteArray vtt = audiofiles::readAll(base + ".vtt");
    QVERIFY(vtt.startsWith("WEBVTT\n\n00:00:00."));
    QVERIFY(QFileInfo::exists(base + ".lrc"));

    result = driver.convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.keptFiles, 1);
    QCOMPARE(audiofiles::readAll(base + ".vtt"), vtt);

    // One of them asked for no more: the book is made again without it.
    asked.subtitles = {SubtitleFormat::Vtt, SubtitleFormat::Srt};
    result = driver.convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.keptFiles, 0);
    QVERIFY(QFileInfo::exists(base + ".srt"));
    QVERIFY(!QFileInfo::exists(base + ".lrc"));
    QString problem;
    const QList<ParsedCue> before = parseVtt(vtt, &problem);
    const QList<ParsedCue> after = parseVtt(audiofiles::readAll(base + ".vtt"), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(cueText(after, 0), cueText(before, 0));
    QCOMPARE(cueText(after, 0), ShortSentences);
}

void TestSubtitles::singleMp3ChaptersStartWithTheVoice()
{
    // The chapter marks of a one-file MP3, as FFmpeg reads them, are where
    // its decoded audio has the chapter's voice: within 20 ms.
    const QString text = QStringLiteral("Primer capítol.\n") + ShortSentences +
                         QStringLiteral("\nSegon capítol.\n") + ShortSentences +
                         QStringLiteral("\nTercer capítol.\n") + ShortSentences;
    ConversionRequest asked = request(text, OutputFormat::Mp3, true);
    asked.subtitles.clear();
    asked.book.chapters = {{QStringLiteral("Primer"), 0},
                           {QStringLiteral("Segon"), text.indexOf(u"Segon")},
                           {QStringLiteral("Tercer"), text.indexOf(u"Tercer")}};
    ConversionDriver driver;
    const ConversionResult result = driver.convert(asked);
    QVERIFY2(result.status == ConversionResult::Status::Finished, qPrintable(result.message));
    int sampleRate = 0;
    const QList<float> samples = audiofiles::decoded(result.files.value(0), &sampleRate);
    QVERIFY(sampleRate > 0);
    AVFormatContext *input = nullptr;
    QVERIFY(avformat_open_input(&input, QFile::encodeName(result.files.value(0)).constData(),
                                nullptr, nullptr) >= 0);
    QList<qint64> starts;
    for (unsigned i = 0; i < input->nb_chapters; ++i)
        starts.append(av_rescale_q(input->chapters[i]->start, input->chapters[i]->time_base,
                                   AVRational{1, 1000}));
    avformat_close_input(&input);
    QCOMPARE(starts.size(), 3);
    QCOMPARE(starts[0], 0);
    for (qsizetype k = 1; k < starts.size(); ++k) {
        // A chapter follows a pause of 1.5 s.
        const qint64 onset = onsetAfter(samples, (starts[k] - 1000) * sampleRate / 1000);
        QVERIFY(onset >= 0);
        const qint64 onsetMs = onset * 1000 / sampleRate;
        QVERIFY2(std::abs(onsetMs - starts[k]) <= 20,
                 qPrintable(QStringLiteral("chapter %1 at %2 ms, voice at %3 ms")
                                .arg(k + 1)
                                .arg(starts[k])
                                .arg(onsetMs)));
    }
}

void TestSubtitles::cuesAgainstAudio_data()
{
    QTest::addColumn<QString>("engine"); // a voice id's start
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("mp3");
    QTest::addColumn<bool>("single");
    // Every cue starts a sentence (so where a pause ends).
    QTest::addColumn<bool>("sentencesOnly");
    // Two pieces, so two numbered files.
    const QString longText = ShortSentences.repeated(100);
    QTest::newRow("eSpeak NG, WAV, numbered") << "" << longText << "" << false << false << true;
    QTest::newRow("eSpeak NG, MP3, numbered") << "" << longText << "" << true << false << true;
    QTest::newRow("eSpeak NG, WAV, single") << "" << ShortSentences << "" << false << true << true;
    QTest::newRow("eSpeak NG, MP3, single") << "" << ShortSentences << "" << true << true << true;
    // Said "senyora" and "quilòmetres", shown as written; without the rule
    // "Sra." would end a sentence.
    QTest::newRow("pronunciation rules change the spoken text")
        << "" << QStringLiteral("La Sra. Vila va caminar dos km. Després va tornar a casa.")
        << QStringLiteral("Sra.\tsenyora\nkm\tquilòmetres") << false << true << true;
    QTest::newRow("no full stops")
        << ""
        << QStringLiteral("la plaça era plena de gent que esperava el tren, ningú no sabia per "
                          "què s'havia aturat al mig del pont, però tothom en parlava, l'àvia "
                          "deia que ja havia passat abans, l'any de la gran nevada")
        << "" << false << true << false;
    QTest::newRow("Festival, WAV, single")
        << "festival/" << ShortSentences << "" << false << true << true;
    // One cue for a quoted question that a lower-case word goes on with:
    // its quotes kept, the rest said once.
    QTest::newRow("a quoted question goes on")
        << ""
        << QStringLiteral("«Què farem demà?», preguntava la nena. Ningú no ho sabia. "
                          "Va ploure tota la nit.")
        << "" << false << true << true;
}

void TestSubtitles::cuesAgainstAudio()
{
    QFETCH(QString, engine);
    QFETCH(QString, text);
    QFETCH(QString, rules);
    QFETCH(bool, mp3);
    QFETCH(bool, single);
    QFETCH(bool, sentencesOnly);
    ConversionRequest asked = request(text, mp3 ? OutputFormat::Mp3 : OutputFormat::Wav, single);
    if (!engine.isEmpty()) {
        const QString id = firstVoiceOf(engine);
        if (id.isEmpty())
            QSKIP("no voice of that engine is installed");
        asked.voice = VoiceToken{id, QString(), QString()};
    }
    QVERIFY2(!asked.voice.id.isEmpty(), "no Catalan voice of eSpeak NG");
    asked.rules.addText(rules, QStringLiteral("test"));
    asked.rulesLanguage = QStringLiteral("ca");
    const QList<PlannedFile> plan = ConversionDriver::plan(asked);
    QCOMPARE(plan.size(), single ? 1 : 2);

    ConversionDriver driver;
    const ConversionResult result = driver.convert(asked);
    QVERIFY2(result.status == ConversionResult::Status::Finished, qPrintable(result.message));
    QCOMPARE(result.files.size(), plan.size());

    for (qsizetype f = 0; f < plan.size(); ++f) {
        const QString audio = result.files[f];
        const QString base = audio.chopped(4);
        QString problem;
        const QList<ParsedCue> srt = parseSrt(audiofiles::readAll(base + ".srt"), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QList<ParsedCue> vtt = parseVtt(audiofiles::readAll(base + ".vtt"), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QList<LrcLine> lrc = parseLrc(audiofiles::readAll(base + ".lrc"), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(srt.size() >= 2);

        // The same cues in all three files.
        QCOMPARE(vtt.size(), srt.size());
        QCOMPARE(lrc.size(), srt.size() + 1); // and the end of the last
        for (qsizetype i = 0; i < srt.size(); ++i) {
            QCOMPARE(vtt[i].startMs, srt[i].startMs);
            QCOMPARE(vtt[i].lines, srt[i].lines);
            QCOMPARE(lrc[i].ms, srt[i].startMs / 10 * 10);
            QCOMPARE(lrc[i].text, srt[i].lines.join(u' '));
            // Word times where the engine tells them, inside their line.
            QCOMPARE(lrc[i].wordMs.isEmpty(), engine.startsWith(QStringLiteral("festival")));
            for (qsizetype w = 0; w < lrc[i].wordMs.size(); ++w) {
                QVERIFY(lrc[i].wordMs[w] >= (w == 0 ? lrc[i].ms : lrc[i].wordMs[w - 1]));
                QVERIFY(lrc[i].wordMs[w] <= lrc[i + 1].ms);
            }
        }

        // Cues one after another, at most two lines of about 42 characters,
        // never longer than 10 s, each ending where the next starts and the
        // last where the audio ends.
        QString decoded = audio;
        if (mp3) {
            // mpg123 honours LAME's gapless information: its output starts
            // at the first sample spoken.
            decoded = m_work->filePath(QStringLiteral("decoded.wav"));
            QCOMPARE(
                QProcess::execute(QStringLiteral("mpg123"),
                                  {QStringLiteral("-q"), QStringLiteral("-w"), decoded, audio}),
                0);
        }
        qint64 lengthMs = 0;
        const QList<qint64> pauses = pauseEnds(decoded, &lengthMs);
        QVERIFY(lengthMs > 1000);
        for (qsizetype i = 0; i < srt.size(); ++i) {
            const ParsedCue &cue = srt[i];
            QVERIFY(cue.lines.size() <= 2);
            for (const QString &line : cue.lines)
                QVERIFY2(line.size() <= 60, qPrintable(line));
            QVERIFY(cue.endMs > cue.startMs);
            QVERIFY(cue.endMs - cue.startMs <= Subtitles::LongestCueMs + 10);
            QCOMPARE(cue.endMs, i + 1 < srt.size() ? srt[i + 1].startMs : cue.endMs);
            // The spoken header ends with the voice's pause too.
            if (sentencesOnly) {
                // Heard where the voice comes back after a pause.
                const auto nearest =
                    std::min_element(pauses.cbegin(), pauses.cend(), [&](qint64 a, qint64 b) {
                        return std::abs(a - cue.startMs) < std::abs(b - cue.startMs);
                    });
                QVERIFY2(std::abs(*nearest - cue.startMs) <= 150,
                         qPrintable(QStringLiteral("cue %1 at %2 ms, nearest pause end %3 ms")
                                        .arg(i + 1)
                                        .arg(cue.startMs)
                                        .arg(*nearest)));
            }
        }
        // An MP3 may end with up to one frame (1152 samples) more than
        // was spoken.
        const qint64 endSlack = mp3 ? 60 + 1152 * 1000 / 22050 : 60;
        QVERIFY2(std::abs(srt.last().endMs - lengthMs) <= endSlack,
                 qPrintable(QStringLiteral("%1 / %2").arg(srt.last().endMs).arg(lengthMs)));

        // The text as shown, every word of it once, in order; a numbered
        // file's spoken header first.
        qsizetype first = 0;
        if (!single) {
            QCOMPARE(srt[0].lines.join(u' '), plan[f].header.simplified());
            first = 1;
        }
        QCOMPARE(cueText(srt, first), text.mid(plan[f].offset, plan[f].length).simplified());
        if (!sentencesOnly)
            QVERIFY(srt.size() - first >= 3);
    }
}

void TestSubtitles::cancelledLeavesNoSubtitlesWithoutAudio_data()
{
    QTest::addColumn<bool>("mp3");
    // Index of the piece, counted from 0, at whose start the conversion is cancelled.
    QTest::addColumn<int>("piece");
    QTest::newRow("WAV, at the second piece") << false << 1;
    QTest::newRow("MP3, at the third piece") << true << 2;
}

void TestSubtitles::cancelledLeavesNoSubtitlesWithoutAudio()
{
    QFETCH(bool, mp3);
    QFETCH(int, piece);
    ConversionDriver driver;
    // The cancel is called from the signal while convert() is still running. The captured locals
    // outlive that call, so holding them by reference is fine.
    connect(&driver, &ConversionDriver::pieceStarted, this, [&](int index) {
        if (index == piece)
            driver.cancel();
    });
    const ConversionResult result = driver.convert(
        request(ShortSentences.repeated(200), mp3 ? OutputFormat::Mp3 : OutputFormat::Wav, false));
    QCOMPARE(result.status, ConversionResult::Status::Cancelled);
    const QDir folder(m_work->filePath(QStringLiteral("llibre")));
    QStringList audio;
    for (const QString &path : result.files)
        audio.append(QFileInfo(path).completeBaseName());
    // For WAV the finished files are known: one, as the cancel came at the second piece. For MP3
    // the number is left open, and the comparison below still has to hold.
    if (!mp3)
        QCOMPARE(audio, QStringList{QStringLiteral("llibre0001")});
    // Every subtitle file beside an audio file of the conversion, and every
    // audio file with its three.
    const QStringList subtitles = folder.entryList(
        {QStringLiteral("*.srt"), QStringLiteral("*.vtt"), QStringLiteral("*.lrc")},
        QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected;
    // The extensions are in alphabetical order to match the sorting by name in entryList(). Hidden
    // files are listed too, so a leftover under a hidden name with one of these endings would fail
    // the comparison.
    for (const QString &name : std::as_const(audio))
        for (const char *extension : {".lrc", ".srt", ".vtt"})
            expected.append(name + QString::fromLatin1(extension));
    QCOMPARE(subtitles, expected);
}

void TestSubtitles::resumeKeepsOrMakesSubtitles()
{
    // A first run without subtitles: the second, asking for them, speaks
    // again (there are no timings to make them of); a third keeps all.
    ConversionRequest asked = request(ShortSentences, OutputFormat::Wav, true);
    asked.subtitles.clear();
    ConversionDriver driver;
    ConversionResult result = driver.convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    const QString base = m_work->filePath(QStringLiteral("llibre/llibre"));
    QVERIFY(!QFileInfo::exists(base + ".srt"));

    asked.subtitles = {SubtitleFormat::Srt};
    result = driver.convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    // The audio from the first run is there and complete, yet it is not kept, since the subtitles
    // asked for are missing.
    QCOMPARE(result.keptFiles, 0);
    const QByteArray srt = audiofiles::readAll(base + ".srt");
    QVERIFY(!srt.isEmpty());

    result = driver.convert(asked);
    QCOMPARE(result.keptFiles, 1);
    // A kept piece leaves its subtitle file byte for byte as it was.
    QCOMPARE(audiofiles::readAll(base + ".srt"), srt);

    // A subtitle file damaged since: the piece is made again.
    QFile file(base + ".srt");
    // One more byte is enough to make the file differ from the one the conversion wrote.
    QVERIFY(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    result = driver.convert(asked);
    QCOMPARE(result.keptFiles, 0);
    QString problem;
    // Both calls share the problem string. Success does not clear it, so the one check after them
    // covers both.
    const QList<ParsedCue> before = parseSrt(srt, &problem);
    const QList<ParsedCue> after = parseSrt(audiofiles::readAll(base + ".srt"), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(after.size(), before.size());
    QCOMPARE(cueText(after, 0), cueText(before, 0));

    // Spoken again without subtitles: the old ones would not fit the new
    // audio and go.
    asked.voice = VoiceToken{firstVoiceOf(QStringLiteral("es")), QString(), QStringLiteral("es")};
    QVERIFY(!asked.voice.id.isEmpty());
    asked.subtitles.clear();
    // The other voice forces new audio, and with no subtitle format asked for, nothing replaces
    // the old SRT file.
    result = driver.convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.keptFiles, 0);
    QVERIFY(!QFileInfo::exists(base + ".srt"));
}

// Puts a VTT file where the conversion would write its own, then checks that convert() stops with
// OtherBook, names the file and leaves its bytes alone.
void TestSubtitles::foreignSubtitleFileIsNotOverwritten()
{
    // A subtitle file the user put where the conversion would write one is
    // theirs: the conversion asks first.
    QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("llibre")));
    QFile mine(m_work->filePath(QStringLiteral("llibre/llibre.vtt")));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    // Even a file that begins like real WebVTT counts as the user's, because no conversion wrote
    // it.
    mine.write("WEBVTT\n\n");
    mine.close();
    ConversionDriver driver;
    const ConversionResult result =
        driver.convert(request(ShortSentences, OutputFormat::Wav, true));
    QCOMPARE(result.status, ConversionResult::Status::OtherBook);
    // Only the VTT file is listed, by its bare name without the folder.
    QCOMPARE(result.filesToReplace, QStringList{QStringLiteral("llibre.vtt")});
    QCOMPARE(audiofiles::readAll(mine.fileName()), QByteArray("WEBVTT\n\n"));
}

void TestSubtitles::oneFileBookLeavesPieceNamesAlone()
{
    // A file of the user's under a piece's subtitle name is not in the way
    // of a one-file book, which writes none: no question, and it stays.
    QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("llibre")));
    QFile mine(m_work->filePath(QStringLiteral("llibre/llibre0001.srt")));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine\n");
    mine.close();
    ConversionDriver driver;
    const ConversionResult result =
        driver.convert(request(ShortSentences, OutputFormat::M4b, false));
    QVERIFY2(result.status == ConversionResult::Status::Finished, qPrintable(result.message));
    QCOMPARE(audiofiles::readAll(mine.fileName()), QByteArray("mine\n"));
    QVERIFY(QFileInfo::exists(m_work->filePath(QStringLiteral("llibre/llibre.srt"))));
}

// Provides main() with a QCoreApplication, so no display is needed. The include after it brings in
// the moc code for the class, which is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSubtitles)
#include "tst_subtitles.moc"
