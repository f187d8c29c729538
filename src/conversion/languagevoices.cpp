// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/languagevoices.h"

#include "documents/language.h"
#include "platform/settings.h"

#include <QCoreApplication>

#include <algorithm>

namespace veltrano {

namespace {

// Gives the languages of a book's passages installed voices of their own and turns those passages
// into voice spans of the spoken text. choosePassageVoices() settles the voice id for each primary
// language code and lists the languages left without one. The functions taking a request read that
// choice from its passageVoices, so it must be filled in first: with an empty map they return
// nothing. combineSpans() comes last, laying the spans over the dialogue's. Engines are told apart
// only as Festival or not, by the id's prefix.
bool isFestival(const VoiceToken &voice)
{
    return voice.id.startsWith(QLatin1String("festival/"));
}

} // namespace

PassageVoices choosePassageVoices(const ConversionRequest &request, const VoiceToken &bookVoice,
                                  const QList<VoiceToken> &installed)
{
    // The empty result lists no missing languages either, so missingVoicesNote() stays silent when
    // the feature is off.
    if (!request.languageVoices)
        return PassageVoices();
    return choosePassageVoices(request.book.passages, bookVoice, installed,
                               request.rememberedVoices);
}

QMap<QString, QString> rememberedPassageVoices(const QList<LanguagePassage> &passages)
{
    QMap<QString, QString> remembered;
    for (const LanguagePassage &passage : passages) {
        const QString language = primaryLanguage(passage.language);
        if (language.isEmpty() || remembered.contains(language))
            continue;
        // A language with nothing remembered is left out of the map, so its next passage asks the
        // settings again.
        if (const QString voice = Settings::languageVoice(language); !voice.isEmpty())
            remembered.insert(language, voice);
    }
    return remembered;
}

PassageVoices choosePassageVoices(const QList<LanguagePassage> &passages,
                                  const VoiceToken &bookVoice, const QList<VoiceToken> &installed,
                                  const QMap<QString, QString> &remembered)
{
    PassageVoices voices;
    // The first passage of a language settles it; later ones find it in voiceOf or in missing and
    // are skipped.
    for (const LanguagePassage &passage : passages) {
        const QString language = primaryLanguage(passage.language);
        if (language.isEmpty() || voices.voiceOf.contains(language) ||
            voices.missing.contains(language))
            continue;
        // The book's own voice reads the passages of its language.
        if (primaryLanguage(bookVoice.language) == language)
            continue;
        const QString last = remembered.value(language);
        const auto speaks = [&language](const VoiceToken &voice) {
            return primaryLanguage(voice.language) == language;
        };
        // A remembered description counts only if that voice still speaks the language. An empty
        // one never matches, even against a voice without a description.
        const auto lastChosen =
            std::find_if(installed.begin(), installed.end(), [&](const VoiceToken &voice) {
                return !last.isEmpty() && voice.description == last && speaks(voice);
            });
        // Points into `installed`, so only the id is kept once the choice is made.
        const VoiceToken *chosen = lastChosen != installed.end() ? &*lastChosen : nullptr;
        // Else the first of the book voice's engine, else the first of any.
        for (const VoiceToken &voice : installed) {
            // With a Festival book voice and two French voices, first a non-Festival one, then a
            // Festival one, the first is held as the fallback and the second replaces it and ends
            // the search.
            if (lastChosen != installed.end() || !speaks(voice))
                continue;
            if (isFestival(voice) == isFestival(bookVoice)) {
                chosen = &voice;
                break;
            }
            if (!chosen)
                chosen = &voice;
        }
        // The book's own voice reads its passages as it reads the rest.
        if (chosen && chosen->id == bookVoice.id)
            continue;
        if (chosen)
            voices.voiceOf.insert(language, chosen->id);
        else
            voices.missing.append(language);
    }
    return voices;
}

QString missingVoicesNote(const PassageVoices &voices)
{
    if (voices.missing.isEmpty())
        return QString();
    // The context and the source text together are the key to the translation: changing either
    // loses it.
    return QCoreApplication::translate("ConversionDriver",
                                       "No voice is installed for the book's passages in %1: "
                                       "the book's voice reads them.")
        .arg(voices.missing.join(QLatin1String(", ")));
}

QList<LanguagePassage> voicedPassages(const ConversionRequest &request)
{
    QList<LanguagePassage> voiced;
    if (request.passageVoices.voiceOf.isEmpty())
        return voiced;
    for (const LanguagePassage &passage : request.book.passages) {
        if (request.passageVoices.voiceOf.contains(primaryLanguage(passage.language)))
            voiced.append(passage);
    }
    return voiced;
}

QString passagesRecord(const ConversionRequest &request)
{
    QString record;
    // Each entry starts with a blank, as in " de=ID fr=ID", so the record can be appended to other
    // text as it is.
    for (auto it = request.passageVoices.voiceOf.cbegin();
         it != request.passageVoices.voiceOf.cend(); ++it)
        record += u' ' + it.key() + u'=' + it.value();
    return record;
}

QList<VoiceSpan> passageSpans(const ConversionRequest &request, const PositionMap &map,
                              qsizetype shownStart, qsizetype shownEnd, qsizetype spokenStart,
                              qsizetype headerLength, qsizetype spokenSize)
{
    return passageSpans(
        request.book.passages, request.passageVoices, shownStart, shownEnd, spokenSize,
        [&](const QList<qsizetype> &positions) {
            QList<qsizetype> spoken;
            // The map counts from the start of the spoken book, the spans from the start of the
            // piece. With spokenStart 1000 and a header of 20, book position 1050 becomes 70.
            // Anything mapped before the piece is held at the header's end, so no passage voice
            // reads the header.
            for (const qsizetype at : positions)
                spoken.append(
                    std::max(headerLength, map.spokenPosition(at) - spokenStart + headerLength));
            return spoken;
        });
}

QList<VoiceSpan>
passageSpans(const QList<LanguagePassage> &passages, const PassageVoices &voices,
             qsizetype shownStart, qsizetype shownEnd, qsizetype spokenSize,
             const std::function<QList<qsizetype>(const QList<qsizetype> &)> &toSpoken)
{
    QList<VoiceSpan> spans;
    if (voices.voiceOf.isEmpty())
        return spans;
    QList<qsizetype> ends;
    QStringList voiceIds;
    for (const LanguagePassage &passage : passages) {
        // Clips the passage to the piece: one at 90 of length 30 becomes 100 to 120 in a piece
        // from 100 to 200. One wholly outside ends up with to <= from and is dropped.
        const qsizetype from = std::max(passage.position, shownStart);
        const qsizetype to = std::min(passage.position + passage.length, shownEnd);
        const auto voice = voices.voiceOf.constFind(primaryLanguage(passage.language));
        if (to <= from || voice == voices.voiceOf.cend())
            continue;
        // Two positions go in for each voice id, so voice i has its ends at 2i and 2i + 1. They
        // ascend, as toSpoken expects, only if the passages come in order and apart.
        ends += {from, to};
        voiceIds.append(*voice);
    }
    const QList<qsizetype> spoken = toSpoken(ends);
    qsizetype lowest = 0;
    // value() gives 0 for a position toSpoken left out, which clamps to an empty span instead of
    // reading past the list.
    for (qsizetype i = 0; i < voiceIds.size(); ++i) {
        // Within the spoken text, after the header and the passage before.
        const qsizetype start = std::clamp<qsizetype>(spoken.value(2 * i), lowest, spokenSize);
        const qsizetype end = std::clamp<qsizetype>(spoken.value(2 * i + 1), start, spokenSize);
        if (end > start)
            spans.append({start, end - start, voiceIds[i]});
        // Keeps the spans apart: if two map to 10 to 25 and 20 to 40, the second starts at 25.
        lowest = end;
    }
    return spans;
}

QList<VoiceSpan> combineSpans(const QList<VoiceSpan> &passages, const QList<VoiceSpan> &dialogue)
{
    QList<VoiceSpan> spans = passages;
    // Cuts the passages out of each dialogue span. Words from 0 to 100 with passages at 30 to 40
    // and 60 to 70 leave 0 to 30, 40 to 60 and 70 to 100. `at` only moves forward, so the passages
    // must be in ascending order.
    for (const VoiceSpan &words : dialogue) {
        qsizetype at = words.position;
        const qsizetype end = words.position + words.length;
        for (const VoiceSpan &passage : passages) {
            const qsizetype passageEnd = passage.position + passage.length;
            if (passageEnd <= at || passage.position >= end)
                continue;
            if (passage.position > at)
                spans.append({at, passage.position - at, words.voiceId});
            at = std::max(at, passageEnd);
        }
        // What follows the last passage, or the whole span when none overlaps it; nothing when a
        // passage covers the words to their end.
        if (end > at)
            spans.append({at, end - at, words.voiceId});
    }
    // The dialogue's pieces were appended after all the passages, so position order has to be
    // restored.
    std::sort(spans.begin(), spans.end(),
              [](const VoiceSpan &a, const VoiceSpan &b) { return a.position < b.position; });
    return spans;
}

} // namespace veltrano
