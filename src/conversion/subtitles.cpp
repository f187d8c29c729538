// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/subtitles.h"

#include "conversion/partfile.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <sndfile.h>

#include <algorithm>
#include <cerrno>

namespace veltrano {

namespace {

// Two lines of 42 make 84 characters. The limit is checked on the simplified text, including the
// blank at which lines() later breaks it.
constexpr qsizetype CueChars = 2 * Subtitles::LineChars;

// The two code points are the em dash and the en dash; a plain hyphen does not count, so a
// compound word never counts as the end of a clause.
bool isClauseMark(QChar c)
{
    return c == u',' || c == u';' || c == u':' || c == QChar(0x2014) || c == QChar(0x2013);
}

// Only the very last character counts, so the text must come without trailing blanks, and a mark
// followed by a closing quote is not seen.
bool endsClause(const QString &text)
{
    return !text.isEmpty() && isClauseMark(text.back());
}

// A document's text may hold control characters (ESC, NUL, C1 codes) that
// no subtitle reader shows and some read as the end of a line or of a cue:
// the blanks among them (line breaks, tabs) are blanks, the rest go. Each
// run of blanks becomes one space; none is trimmed.
QString spaced(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!out.endsWith(u' '))
                out += u' ';
        } else if (c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    return out;
}

// A stretch of the piece's spoken text, heard from `sample` on.
struct Stretch
{
    qsizetype from = 0;
    qsizetype to = 0;
    qint64 sample = 0;
};

class CueMaker
{
public:
    CueMaker(const RenderedAudio &audio, const Subtitles::ShownText &shown)
        : m_audio(audio), m_shown(shown)
    {}

    // Multiplies before dividing so that the fraction of a second survives: sample 33075 at 22050
    // Hz gives 1500 ms. A rate of zero gives 0 instead of a division by zero.
    qint64 ms(qint64 sample) const
    {
        return m_audio.sampleRate > 0 ? sample * 1000 / m_audio.sampleRate : 0;
    }

    QString shown(qsizetype from, qsizetype to) const
    {
        return to > from ? spaced(m_shown(from, to)).trimmed() : QString();
    }

    // The cues of one sentence heard from `sentence.sample` to endSample;
    // `words` are those that start inside it.
    void add(const Stretch &sentence, qint64 endSample, const QList<TimedSpan> &words)
    {
        const QString text = shown(sentence.from, sentence.to);
        // A sentence that shows nothing gets no cue; the cue before it, if there is one, stays up
        // until the next one starts.
        if (text.isEmpty())
            return;
        if (text.size() <= CueChars &&
            ms(endSample) - ms(sentence.sample) <= Subtitles::LongestCueMs) {
            append({sentence.from, sentence.to, sentence.sample}, words);
            return;
        }
        if (words.isEmpty())
            addInProportion(sentence, endSample, text);
        else
            addAtWords(sentence, endSample, words);
    }

    QList<Cue> finish()
    {
        // Start times rise strictly, so no cue ends before it starts. The last has no successor
        // and takes the end of the audio, but never less than its own start.
        for (qsizetype i = 0; i < m_cues.size(); ++i)
            m_cues[i].endMs = i + 1 < m_cues.size() ? m_cues[i + 1].startMs
                                                    : qMax(ms(m_audio.samples), m_cues[i].startMs);
        return m_cues;
    }

private:
    // Cut before words where the text grows past two lines or the time past
    // LongestCueMs: after the last clause mark when there is one, else
    // before the word that does not fit.
    void addAtWords(const Stretch &sentence, qint64 endSample, const QList<TimedSpan> &words)
    {
        qsizetype first = 0; // the word the running cue starts with
        qsizetype from = sentence.from;
        qint64 sample = sentence.sample;
        // Both are indexes of words before which the running cue may be cut, -1 while there is
        // none. lastClause is the preferred one.
        qsizetype lastFit = -1;
        qsizetype lastClause = -1;
        // k is the word before which the running cue would end. It goes one past the last word, so
        // that the text up to the sentence's end is measured too.
        for (qsizetype k = first + 1; k <= words.size(); ++k) {
            const qsizetype to = k < words.size() ? words[k].position : sentence.to;
            const qint64 toSample = k < words.size() ? words[k].sample : endSample;
            const bool fits = shown(from, to).size() <= CueChars &&
                              ms(toSample) - ms(sample) <= Subtitles::LongestCueMs;
            // When the first word alone is already too much, lastFit is still -1 and the word is
            // accepted below; the next round then cuts right after it. Every cut therefore takes
            // at least one word, and the loop ends.
            if (!fits && lastFit > first) {
                // Say the text is 80 characters up to word 12 and 90 up to word 13, and word 7
                // ends with a comma. At k = 13 lastFit is 12 and lastClause is 8, so words 0 to 7
                // make the cue and word 8 starts the next.
                const qsizetype cut = lastClause > first ? lastClause : lastFit;
                append({from, words[cut].position, sample}, words.mid(first, cut - first));
                first = cut;
                from = words[cut].position;
                sample = words[cut].sample;
                // Both marks belong to the cue just closed; kept, they could point at a cut
                // outside the new one.
                lastFit = lastClause = -1;
                k = first; // the loop's ++k looks at the next word again
                continue;
            }
            if (k < words.size()) {
                lastFit = k;
                // The text from one word's start to the next includes the punctuation after the
                // word, which is where a clause mark stands.
                if (endsClause(shown(words[k - 1].position, words[k].position)))
                    lastClause = k;
            }
        }
        // What remains after the last cut, or the whole sentence if no cut was possible.
        append({from, sentence.to, sample}, words.mid(first));
    }

    // Without word times: the shown text cut at blanks into equal parts, each
    // heard for its share of the sentence's time.
    void addInProportion(const Stretch &sentence, qint64 endSample, const QString &text)
    {
        const qint64 durationMs = ms(endSample) - ms(sentence.sample);
        // Both divisions round up, and the stricter limit wins: 200 characters heard for 12 s need
        // 3 parts for their length and 2 for their time, so 3.
        const qsizetype parts =
            qMax((text.size() + CueChars - 1) / CueChars,
                 qsizetype((durationMs + Subtitles::LongestCueMs - 1) / Subtitles::LongestCueMs));
        // Rounded up as well: 200 characters in 3 parts aim at 67 each. Below, a cue may then grow
        // to 83 (67 + 16), or end at a clause mark from 33 on.
        const qsizetype target = qMin(CueChars, (text.size() + parts - 1) / parts);
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        qsizetype done = 0; // characters of `text` before the running cue
        QString running;
        const auto flush = [&] {
            if (running.isEmpty())
                return;
            // The start is the share of characters already used: with 67 of 200 done in a 12 s
            // sentence, the cue starts at 4020 ms.
            const qint64 sample = sentence.sample + (endSample - sentence.sample) * done /
                                                        qMax<qsizetype>(1, text.size());
            Cue cue;
            cue.startMs = ms(sample);
            cue.lines = Subtitles::lines(running);
            appendCue(cue);
            // The extra one is the blank between this cue and the next, so that `done` remains an
            // exact offset into `text`.
            done += running.size() + 1;
            running.clear();
        };
        for (const QString &word : words) {
            // About `target` characters a cue, rather more to end one at
            // a clause mark.
            const qsizetype grown = running.size() + 1 + word.size();
            // Words are never split: one longer than the limit is taken whole while `running` is
            // empty and becomes a cue of its own.
            if (!running.isEmpty() && (grown > qMin(CueChars, target + target / 4) ||
                                       (endsClause(running) && running.size() >= target / 2)))
                flush();
            running = running.isEmpty() ? word : running + u' ' + word;
        }
        // The loop flushes only when a further word arrives, so the last cue is still waiting
        // here.
        flush();
    }

    void append(const Stretch &stretch, const QList<TimedSpan> &words)
    {
        Cue cue;
        cue.startMs = ms(stretch.sample);
        cue.lines = Subtitles::lines(shown(stretch.from, stretch.to));
        if (cue.lines.isEmpty())
            return;
        // Each word with what the reader sees of it: text before the first
        // word goes with it, and a spoken word inside a replaced stretch
        // that shows nothing of its own joins the one before.
        // A word keeps the blank that follows it, so that the words put
        // together give the cue's text.
        for (qsizetype k = 0; k < words.size(); ++k) {
            const qsizetype from = k == 0 ? stretch.from : words[k].position;
            const qsizetype to = k + 1 < words.size() ? words[k + 1].position : stretch.to;
            QString word = spaced(m_shown(from, to));
            if (cue.words.isEmpty())
                word = word.trimmed() + (word.endsWith(u' ') ? QStringLiteral(" ") : QString());
            if (word.trimmed().isEmpty() && !cue.words.isEmpty())
                cue.words.last().text += word;
            else if (!word.trimmed().isEmpty())
                cue.words.append({ms(words[k].sample), word});
        }
        if (!cue.words.isEmpty())
            cue.words.last().text = cue.words.last().text.trimmed();
        appendCue(cue);
    }

    void appendCue(const Cue &cue)
    {
        // Cues follow each other in time: one the engine gave no time of its
        // own joins the one before.
        if (!m_cues.isEmpty() && cue.startMs <= m_cues.last().startMs) {
            Cue &last = m_cues.last();
            // The lines are cut anew from the joined text, which may then be longer than CueChars;
            // time order matters more here than length.
            last.lines = Subtitles::lines(last.lines.join(u' ') + u' ' + cue.lines.join(u' '));
            // append() trimmed the last word of each cue, so the blank between the two cues has to
            // be put back.
            if (!last.words.isEmpty() && !cue.words.isEmpty())
                last.words.last().text += u' ';
            last.words += cue.words;
            return;
        }
        m_cues.append(cue);
    }

    const RenderedAudio &m_audio;
    const Subtitles::ShownText &m_shown;
    QList<Cue> m_cues;
};

// 3725042 ms with a comma gives "01:02:05,042". The separator is the only difference between SRT
// and WebVTT times here.
QString clock(qint64 ms, QChar separator)
{
    ms = qMax<qint64>(0, ms);
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(separator)
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// mm:ss.xx, the minutes as many as they are.
QString lrcClock(qint64 ms)
{
    // Hours run on into the minutes and the thousandths are cut off, not rounded: 3725042 ms gives
    // "62:05.04".
    ms = qMax<qint64>(0, ms);
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 10 % 100, 2, 10, QChar(u'0'));
}

// A cue's lines as a file may hold them: one line each, none empty.
QStringList cleanLines(const Cue &cue)
{
    QStringList lines;
    for (const QString &line : cue.lines) {
        const QString clean = spaced(line).trimmed();
        if (!clean.isEmpty())
            lines.append(clean);
    }
    return lines;
}

// SubRip has no escapes, and its readers take any line with "-->" for the
// timing line of a new cue: the arrow is written with a non-breaking hyphen
// (U+2011) in the middle, which looks the same and is no timing line.
QString srtSafe(const QString &text)
{
    QString safe = text;
    safe.replace(QStringLiteral("-->"), QStringLiteral("-\u2011>"));
    return safe;
}

// LRC has no escapes, and players take "[mm:ss.xx]" and "<mm:ss.xx>"
// anywhere in a line for times: a word joiner (U+2060, not seen) after an
// opening bracket followed by a digit keeps the text from reading as one.
QString lrcSafe(const QString &text)
{
    static const QRegularExpression tagLike(QStringLiteral("([\\[<])(?=\\d)"));
    QString safe = text;
    return safe.replace(tagLike, QStringLiteral("\\1\u2060"));
}

// WebVTT reads "<", "&" and "-->" as markup.
QString vttEscaped(const QString &text)
{
    QString escaped = text;
    // The ampersand goes first; otherwise the "&" of a fresh "&lt;" would be escaped again.
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

} // namespace

std::optional<QList<SubtitleFormat>> Subtitles::parseList(const QString &names)
{
    QList<SubtitleFormat> formats;
    const QStringList parts = names.split(u',');
    for (const QString &part : parts) {
        const QString name = part.trimmed().toLower();
        std::optional<SubtitleFormat> format;
        for (const SubtitleFormat known :
             {SubtitleFormat::Srt, SubtitleFormat::Vtt, SubtitleFormat::Lrc}) {
            if (extension(known) == name)
                format = known;
        }
        // One unknown name rejects the whole list. An empty list splits into one empty name, and
        // "srt," ends in one, so both are rejected here too.
        if (!format)
            return std::nullopt;
        // A format named twice is kept once, at its first place, so that write() does not make the
        // same file twice.
        if (!formats.contains(*format))
            formats.append(*format);
    }
    return formats;
}

QString Subtitles::extension(SubtitleFormat format)
{
    switch (format) {
    case SubtitleFormat::Srt:
        return QStringLiteral("srt");
    case SubtitleFormat::Vtt:
        return QStringLiteral("vtt");
    case SubtitleFormat::Lrc:
        return QStringLiteral("lrc");
    }
    return QString();
}

QStringList Subtitles::extensions()
{
    return {QStringLiteral("srt"), QStringLiteral("vtt"), QStringLiteral("lrc")};
}

QList<Cue> Subtitles::cues(const RenderedAudio &audio, qsizetype headerLength,
                           const ShownText &shown)
{
    CueMaker maker(audio, shown);
    // The spoken header is one cue, however many sentences the engine made
    // of it; every other sentence is one or more.
    QList<Stretch> stretches;
    for (const TimedSpan &sentence : audio.sentences) {
        const qsizetype end = sentence.position + sentence.length;
        // With a header of 30 characters, sentences at 0, 12 and 31 give two stretches: the second
        // joins the first, the third stands alone. With no header every sentence has its own.
        if (!stretches.isEmpty() && sentence.position < headerLength)
            stretches.last().to = qMax(stretches.last().to, end);
        else
            stretches.append({sentence.position, end, sentence.sample});
    }
    // Runs through the words once for all stretches, which relies on sentences and words being in
    // the order of their positions.
    qsizetype word = 0;
    for (qsizetype i = 0; i < stretches.size(); ++i) {
        const Stretch &stretch = stretches[i];
        const qint64 endSample = i + 1 < stretches.size() ? stretches[i + 1].sample : audio.samples;
        QList<TimedSpan> words;
        // Words lying between two stretches belong to neither and are skipped.
        while (word < audio.words.size() && audio.words[word].position < stretch.from)
            ++word;
        while (word < audio.words.size() && audio.words[word].position < stretch.to)
            words.append(audio.words[word++]);
        maker.add(stretch, endSample, words);
    }
    return maker.finish();
}

// Scans forward from each sentence's start for the first loud sample. cues() reads the same
// sentence and word times, so this has to run before it to have an effect on the cues.
void Subtitles::startAtVoice(RenderedAudio &audio)
{
    // Below about 1% of full scale is quiet; the voice has started once a
    // sample passes it.
    constexpr int Quiet = 328;
    // libsndfile wants the format field zero when a file is opened for reading.
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(audio.path).constData(), SFM_READ, &info);
    if (!file)
        return;
    const qint64 searched = qint64(info.samplerate); // one second at most
    QList<short> samples;
    for (qsizetype i = 0; i < audio.sentences.size(); ++i) {
        TimedSpan &sentence = audio.sentences[i];
        // The next sentence has not been moved yet, so the search stops at its original start and
        // the sentences keep their order. The last one is bounded by the end of the file.
        const qint64 limit = qMin(i + 1 < audio.sentences.size() ? audio.sentences[i + 1].sample
                                                                 : qint64(info.frames),
                                  sentence.sample + searched);
        // Nothing to search when two sentences share a start or the start lies past the end of the
        // file.
        if (limit <= sentence.sample || sf_seek(file, sentence.sample, SEEK_SET) < 0)
            continue;
        // Counts are in frames, and a frame holds one sample per channel.
        samples.resize((limit - sentence.sample) * info.channels);
        const sf_count_t read = sf_readf_short(file, samples.data(), limit - sentence.sample);
        for (sf_count_t k = 0; k < read; ++k) {
            // Looks at the first channel only. If nothing in the searched stretch is loud enough,
            // the sentence keeps its time.
            if (std::abs(samples[k * info.channels]) > Quiet) {
                sentence.sample += k;
                break;
            }
        }
        // Its first words are heard no sooner than the sentence.
        for (TimedSpan &word : audio.words) {
            // A length of zero counts as one, so that a word at the sentence's own position is
            // still found. Words already later than the new start keep their times.
            if (word.position >= sentence.position &&
                word.position < sentence.position + qMax<qsizetype>(sentence.length, 1) &&
                word.sample < sentence.sample)
                word.sample = sentence.sample;
        }
    }
    sf_close(file);
}

namespace {

// Words a reader never leaves at a line's end: articles, prepositions,
// conjunctions and weak pronouns of Catalan, Spanish and English, which
// belong with the word after them.
bool leansOnTheNext(QStringView word)
{
    static const QSet<QString> words = [] {
        QSet<QString> all;
        for (const char16_t *w :
             {u"el",    u"la",    u"els",   u"les",  u"lo",    u"los",   u"las",   u"un",   u"una",
              u"uns",   u"unes",  u"unos",  u"unas", u"de",    u"del",   u"dels",  u"a",    u"al",
              u"als",   u"en",    u"amb",   u"per",  u"pel",   u"pels",  u"que",   u"i",    u"o",
              u"ni",    u"però",  u"si",    u"com",  u"sense", u"sobre", u"entre", u"cap",  u"fins",
              u"con",   u"por",   u"para",  u"y",    u"e",     u"u",     u"pero",  u"como", u"sin",
              u"hasta", u"desde", u"hacia", u"em",   u"et",    u"es",    u"ens",   u"us",   u"li",
              u"hi",    u"ho",    u"me",    u"te",   u"se",    u"nos",   u"os",    u"le",   u"the",
              u"an",    u"of",    u"to",    u"in",   u"on",    u"at",    u"by",    u"for",  u"with",
              u"and",   u"or",    u"but",   u"nor",  u"as",    u"if",    u"from",  u"into", u"my",
              u"your",  u"his",   u"her",   u"its",  u"our",   u"their", u"el·la", u"mi",   u"tu",
              u"su",    u"sus",   u"mis",   u"tus",  u"meu",   u"teu",   u"seu",   u"meva", u"teva",
              u"seva",  u"seus",  u"seves"})
            all.insert(QString::fromUtf16(w));
        return all;
    }();
    // "l'", "d'", "s'": an elided word is always the next one's.
    if (word.endsWith(u'\'') || word.endsWith(u'’'))
        return true;
    return words.contains(word.toString().toLower());
}

bool endsAClause(QChar c)
{
    return QStringView(u",;:.!?…»”)]—").contains(c);
}

bool opensQuote(QChar c)
{
    return c == u'«' || c == u'“' || c == u'"';
}

bool closesQuote(QChar c)
{
    return c == u'»' || c == u'”';
}

} // namespace

QStringList Subtitles::lines(const QString &text)
{
    const QString line = spaced(text).trimmed();
    if (line.isEmpty())
        return {};
    if (line.size() <= LineChars)
        return {line};
    // Where a reader would pause: the two lines about as long, after a
    // punctuation mark where one is near enough, never leaving a word that
    // leans on the next at a line's end nor cutting into a short quote.
    constexpr qsizetype NoPunctuation = 12; // characters of balance a mark is worth
    // A cut after a mark is taken first while neither line passes this.
    constexpr qsizetype PunctuatedLine = LineChars + 8;
    constexpr qsizetype LeaningWord = 1000;
    constexpr qsizetype InsideQuote = 100;
    qsizetype best = -1;
    qsizetype bestCost = 0;
    qsizetype quoteDepth = 0;
    qsizetype quoteStart = -1;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (opensQuote(c) && !(c == u'"' && quoteDepth > 0)) {
            if (quoteDepth++ == 0)
                quoteStart = i;
        } else if ((closesQuote(c) || (c == u'"' && quoteDepth > 0)) && quoteDepth > 0) {
            --quoteDepth;
        }
        if (c != u' ')
            continue;
        const QStringView before = QStringView(line).mid(wordStart, i - wordStart);
        wordStart = i + 1;
        const qsizetype first = i;
        const qsizetype second = line.size() - 1 - i;
        qsizetype cost = qAbs(first - second);
        if (!endsAClause(line.at(i - 1)))
            cost += NoPunctuation;
        else if (qMax(first, second) <= PunctuatedLine)
            cost /= 4;
        if (leansOnTheNext(before))
            cost += LeaningWord;
        // A quote that fits on a line stays whole.
        if (quoteDepth > 0) {
            const qsizetype close = line.indexOf(QRegularExpression(QStringLiteral("[»”\"]")), i);
            if (close >= 0 && close - quoteStart < LineChars)
                cost += InsideQuote;
        }
        if (best < 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    if (best < 0)
        return {line};
    return {line.left(best), line.mid(best + 1)};
}

QByteArray Subtitles::srt(const QList<Cue> &cues)
{
    QString out;
    qsizetype number = 0;
    for (const Cue &cue : cues) {
        // A cue without text would be a blank line, the end of a cue.
        QStringList lines = cleanLines(cue);
        if (lines.isEmpty())
            continue;
        for (QString &line : lines)
            line = srtSafe(line);
        out += QString::number(++number) + u'\n' + clock(cue.startMs, u',') +
               QStringLiteral(" --> ") + clock(cue.endMs, u',') + u'\n' + lines.join(u'\n') +
               QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

QByteArray Subtitles::vtt(const QList<Cue> &cues)
{
    QString out = QStringLiteral("WEBVTT\n\n");
    for (const Cue &cue : cues) {
        QStringList lines = cleanLines(cue);
        if (lines.isEmpty())
            continue;
        for (QString &line : lines)
            line = vttEscaped(line);
        out += clock(cue.startMs, u'.') + QStringLiteral(" --> ") + clock(cue.endMs, u'.') + u'\n' +
               lines.join(u'\n') + QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

QByteArray Subtitles::lrc(const QList<Cue> &cues)
{
    QString out;
    for (const Cue &cue : cues) {
        const QStringList lines = cleanLines(cue);
        if (lines.isEmpty())
            continue;
        out += u'[' + lrcClock(cue.startMs) + u']';
        if (cue.words.isEmpty()) {
            out += lrcSafe(lines.join(u' '));
        } else {
            for (const CueWord &word : cue.words)
                out += u'<' + lrcClock(word.ms) + u'>' + lrcSafe(spaced(word.text));
        }
        out += u'\n';
    }
    // The end of the last line, so a player knows how long it is shown.
    if (!cues.isEmpty())
        out += u'[' + lrcClock(cues.last().endMs) + QStringLiteral("]\n");
    return out.toUtf8();
}

QByteArray Subtitles::text(SubtitleFormat format, const QList<Cue> &cues)
{
    switch (format) {
    case SubtitleFormat::Srt:
        return srt(cues);
    case SubtitleFormat::Vtt:
        return vtt(cues);
    case SubtitleFormat::Lrc:
        return lrc(cues);
    }
    return {};
}

// Formats are written one after another. If one fails, the files already placed stay, but their
// paths are not returned, only the error.
Result<QStringList> Subtitles::write(const QString &basePath, const QList<SubtitleFormat> &formats,
                                     const QList<Cue> &cues)
{
    QStringList written;
    for (const SubtitleFormat format : formats) {
        const QString finalPath = basePath + u'.' + extension(format);
        const Result<QString> part = PartFile::create(finalPath);
        if (!part)
            return Error{QCoreApplication::translate("Subtitles", "Cannot create the file %1: %2")
                             .arg(finalPath, part.error())};
        QFile file(*part);
        const QByteArray bytes = text(format, cues);
        // Cleared so that a failure below is not explained by an error left over from an earlier
        // call.
        errno = 0;
        // QFile buffers what it is given, so a full disk may only show at the flush.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush()) {
            // Read before the file is closed and removed, as those calls can change errno.
            const QString reason = systemErrorText(errno, file);
            file.close();
            QFile::remove(*part);
            return Error{QCoreApplication::translate("Subtitles", "Cannot write the file %1: %2")
                             .arg(finalPath, reason)};
        }
        // Closed before the part file takes the final name, so that nothing is still open on it
        // when it is moved.
        file.close();
        const Result<void> placed = PartFile::replace(*part, finalPath);
        if (!placed) {
            QFile::remove(*part);
            return Error{QCoreApplication::translate("Subtitles", "Cannot write the file %1: %2")
                             .arg(finalPath, placed.error())};
        }
        written.append(finalPath);
    }
    return written;
}

} // namespace veltrano
