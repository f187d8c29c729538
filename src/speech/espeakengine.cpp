// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/espeakengine.h"

#include "speech/audiosink.h"

#include <QCoreApplication>
#include <QSet>

#include <cmath>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace veltrano {

namespace {

// eSpeak hands back audio in pieces of this length; short pieces keep the
// first sound and a stop prompt.
constexpr int SynthBufferMs = 50;
// One eSpeak call per sentence, and per this many characters at most.
constexpr int PartChars = 2000;

// eSpeak NG is initialised once per process and never terminated: its
// terminate call can hang in synchronous mode, and a later speech thread
// simply goes on using it (never two threads at once).
bool s_espeakReady = false;
int s_sampleRate = 0;
QList<VoiceToken> s_voices;

// The sentence being spoken, for the synthesis callback.
struct Current
{
    AudioSink *sink = nullptr;
    const std::atomic<bool> *abort = nullptr;
    SpeechEngine::Stream *stream = nullptr;
    bool outputGone = false;
    qint64 samples = 0;
    // The sentence: its place in the text, and the samples eSpeak has made
    // of it so far.
    TextSpan part;
    QString partText;
    qint64 partSamples = 0;
    // The part is one sentence: eSpeak's own later sentence marks in it
    // ("Què farem?», preguntava") are not ours.
    bool partMarked = false;
};
thread_local Current *t_current = nullptr;

bool isLanguage(const QString &language, const char *code)
{
    const QString c = QString::fromLatin1(code);
    return language == c || language.startsWith(c + QLatin1Char('-'));
}

bool writeSamples(Current &current, const short *samples, int count)
{
    if (count <= 0)
        return true;
    if (!current.sink->write(samples, count, *current.abort)) {
        // The output is gone (file closed, server lost): the stream ends.
        current.outputGone = true;
        return false;
    }
    current.samples += count;
    return true;
}

void markEvent(Current &current, int type, int textPosition, int length)
{
    // eSpeak counts characters from 1 in the part it was given.
    const QString &text = current.partText;
    qsizetype from = EspeakEngine::utf16Position(text, qMax(textPosition - 1, 0));
    qsizetype to;
    if (type == espeakEVENT_SENTENCE) {
        // The part is the sentence: from its first character, an opening
        // quote or bracket that eSpeak skips included.
        from = 0;
        while (from < text.size() && text.at(from).isSpace())
            ++from;
        // To the end of the part, without the blanks that follow it.
        to = text.size();
        while (to > from && text.at(to - 1).isSpace())
            --to;
    } else {
        to = EspeakEngine::utf16Position(text, qMax(textPosition - 1, 0) + qMax(length, 0));
    }
    const qsizetype position = current.part.position + from;
    const qsizetype spanLength = qMax<qsizetype>(to - from, 0);
    if (type == espeakEVENT_SENTENCE)
        current.stream->sentence(position, spanLength);
    else
        current.stream->word(position, spanLength);
}

} // namespace

Result<std::unique_ptr<EspeakEngine>> EspeakEngine::start()
{
    std::unique_ptr<EspeakEngine> engine(new EspeakEngine);
    if (s_espeakReady) {
        engine->m_sampleRate = s_sampleRate;
        engine->m_voices = s_voices;
        return engine;
    }
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status == ENS_OK) {
        // eSpeak NG tries its own sound output here even when it is only
        // asked for samples, and a sound server that takes the connection
        // and never answers holds it for 30 seconds. We play through our own
        // PulseOutput, so its try is pointed at an address that fails at once.
        const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        const QByteArray server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:/nonexistent/veltrano-no-sound-output");
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, SynthBufferMs, nullptr);
        if (hadServer)
            qputenv("PULSE_SERVER", server);
        else
            qunsetenv("PULSE_SERVER");
    }
    if (status != ENS_OK) {
        char text[512] = {};
        espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
        espeak_ng_ClearErrorContext(&context);
        return Error{
            QCoreApplication::translate("veltrano::EspeakEngine",
                                        "The speech engine (eSpeak NG) cannot be started: %1")
                .arg(QString::fromLocal8Bit(text))};
    }
    engine->m_sampleRate = espeak_ng_GetSampleRate();

    espeak_SetSynthCallback([](short *wav, int count, espeak_EVENT *events) -> int {
        Current *current = t_current;
        if (!current || *current->abort || current->outputGone)
            return 1;
        if (!wav)
            count = 0;
        // Each sentence or word mark goes to the sink between the samples
        // before it and those after it, so that it is shown when heard.
        int written = 0;
        for (const espeak_EVENT *event = events;
             event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
            // eSpeak ends some clauses with an empty word at an earlier place.
            if (event->type != espeakEVENT_SENTENCE &&
                (event->type != espeakEVENT_WORD || event->length <= 0))
                continue;
            if (event->type == espeakEVENT_SENTENCE) {
                if (current->partMarked)
                    continue;
                current->partMarked = true;
            }
            const int at =
                std::clamp(int(event->sample - current->partSamples), written, std::max(count, 0));
            if (!writeSamples(*current, wav + written, at - written))
                return 1;
            written = at;
            markEvent(*current, event->type, event->text_position, event->length);
        }
        if (!writeSamples(*current, wav + written, count - written))
            return 1;
        current->partSamples += std::max(count, 0);
        return 0;
    });

    QList<VoiceToken> found;
    if (const espeak_VOICE **list = espeak_ListVoices(nullptr)) {
        for (; *list; ++list) {
            const espeak_VOICE *v = *list;
            VoiceToken token;
            token.id = QString::fromUtf8(v->identifier);
            // A priority byte, then the main language.
            token.language =
                v->languages && v->languages[0] ? QString::fromUtf8(v->languages + 1) : QString();
            token.description = QString::fromUtf8(v->name);
            found.append(token);
        }
    }
    engine->m_voices = voiceList(found);
    if (engine->m_voices.isEmpty())
        return Error{QCoreApplication::translate(
            "veltrano::EspeakEngine", "The speech engine (eSpeak NG) has no voices installed.")};
    s_espeakReady = true;
    s_sampleRate = engine->m_sampleRate;
    s_voices = engine->m_voices;
    return engine;
}

SpeechEngine::Outcome EspeakEngine::speak(const QString &text, AudioSink &sink,
                                          const std::atomic<bool> &abort, Stream &stream)
{
    Outcome outcome;
    Current current;
    current.sink = &sink;
    current.abort = &abort;
    current.stream = &stream;
    t_current = &current;
    for (const TextSpan &part : SentenceBreaks::split(text, PartChars)) {
        if (abort || current.outputGone)
            break;
        // A voice or speed changed while speaking applies from here; a voice
        // of another engine speaks the rest.
        const Settings settings = stream.settings();
        if (!hasVoice(settings.voiceId)) {
            outcome.handOver = part.position;
            break;
        }
        if (settings.voiceId != m_loadedVoice) {
            if (espeak_SetVoiceByName(settings.voiceId.toUtf8().constData()) == EE_OK)
                m_loadedVoice = settings.voiceId;
        }
        espeak_SetParameter(espeakRATE, wordsPerMinute(settings.rate), 0);

        // eSpeak reads up to a NUL; a stray one in the text must not silently
        // end the reading there. A blank keeps every position in place.
        current.part = part;
        current.partText = text.mid(part.position, part.length);
        current.partText.replace(QChar(0), QLatin1Char(' '));
        current.partSamples = 0;
        current.partMarked = false;
        const QByteArray utf8 = current.partText.toUtf8();
        // Each sentence is a call of its own, and eSpeak leaves out the pause
        // at the end of what it is given unless asked: without it sentences
        // run into each other. A part cut for length inside a sentence goes
        // on without one.
        const int flags = espeakCHARS_UTF8 | (part.cut ? 0 : espeakENDPAUSE);
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, flags, nullptr,
                     nullptr);
    }
    t_current = nullptr;
    outcome.samples = current.samples;
    return outcome;
}

QList<VoiceToken> EspeakEngine::voiceList(const QList<VoiceToken> &engineVoices)
{
    // Descriptions are the settings' key to a voice, so they must be unique
    // and the same at every start: the voice's name and language, and its
    // file for a name and language met before.
    QList<VoiceToken> catalan, spanish, others;
    QSet<QString> seen;
    for (VoiceToken token : engineVoices) {
        const QString name = token.description.replace(QLatin1Char('_'), QLatin1Char(' '));
        token.description = QStringLiteral("%1 (%2)").arg(name, token.language);
        if (seen.contains(token.description))
            token.description = QStringLiteral("%1 (%2, %3)").arg(name, token.language, token.id);
        seen.insert(token.description);
        if (isLanguage(token.language, "ca"))
            catalan.append(token);
        else if (isLanguage(token.language, "es"))
            spanish.append(token);
        else
            others.append(token);
    }
    return catalan + spanish + others;
}

int EspeakEngine::wordsPerMinute(int rate)
{
    // A geometric scale on each side of the normal speed that reaches
    // eSpeak's slowest at -10 and its fastest at 10: every position is a
    // speed of its own.
    rate = std::clamp(rate, -10, 10);
    const double end = rate < 0 ? espeakRATE_MINIMUM : espeakRATE_MAXIMUM;
    const double wpm = espeakRATE_NORMAL * std::pow(end / espeakRATE_NORMAL, std::abs(rate) / 10.0);
    return std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

qsizetype EspeakEngine::utf16Position(QStringView text, qsizetype codePoints)
{
    qsizetype i = 0;
    for (; i < text.size() && codePoints > 0; --codePoints) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            ++i;
    }
    return i;
}

} // namespace veltrano
