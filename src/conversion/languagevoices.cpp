// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/languagevoices.h"

#include "documents/language.h"

#include <QCoreApplication>

#include <algorithm>

namespace veltrano {

namespace {

bool isFestival(const VoiceToken &voice)
{
    return voice.id.startsWith(QLatin1String("festival/"));
}

} // namespace

PassageVoices choosePassageVoices(const ConversionRequest &request, const VoiceToken &bookVoice,
                                  const QList<VoiceToken> &installed)
{
    PassageVoices voices;
    if (!request.languageVoices)
        return voices;
    for (const LanguagePassage &passage : request.book.passages) {
        const QString language = primaryLanguage(passage.language);
        if (language.isEmpty() || voices.voiceOf.contains(language) ||
            voices.missing.contains(language))
            continue;
        const VoiceToken *chosen = nullptr;
        for (const VoiceToken &voice : installed) {
            if (primaryLanguage(voice.language) != language)
                continue;
            if (isFestival(voice) == isFestival(bookVoice)) {
                chosen = &voice;
                break;
            }
            if (!chosen)
                chosen = &voice;
        }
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
    return QCoreApplication::translate("ConversionDriver",
                                       "No voice is installed for the book's passages in %1: "
                                       "the book's voice reads them.")
        .arg(voices.missing.join(QLatin1String(", ")));
}

QString passagesRecord(const ConversionRequest &request)
{
    QString record;
    for (auto it = request.passageVoices.voiceOf.cbegin();
         it != request.passageVoices.voiceOf.cend(); ++it)
        record += u' ' + it.key() + u'=' + it.value();
    return record;
}

QList<VoiceSpan> passageSpans(const ConversionRequest &request, const PositionMap &map,
                              qsizetype shownStart, qsizetype shownEnd, qsizetype spokenStart,
                              qsizetype headerLength, qsizetype spokenSize)
{
    QList<VoiceSpan> spans;
    const QMap<QString, QString> &voiceOf = request.passageVoices.voiceOf;
    if (voiceOf.isEmpty())
        return spans;
    for (const LanguagePassage &passage : request.book.passages) {
        const qsizetype from = std::max(passage.position, shownStart);
        const qsizetype to = std::min(passage.position + passage.length, shownEnd);
        if (to <= from)
            continue;
        const auto voice = voiceOf.constFind(primaryLanguage(passage.language));
        if (voice == voiceOf.cend())
            continue;
        const qsizetype start = std::clamp<qsizetype>(
            map.spokenPosition(from) - spokenStart + headerLength, headerLength, spokenSize);
        const qsizetype end = std::clamp<qsizetype>(
            map.spokenPosition(to) - spokenStart + headerLength, start, spokenSize);
        if (end > start)
            spans.append({start, end - start, *voice});
    }
    return spans;
}

QList<VoiceSpan> combineSpans(const QList<VoiceSpan> &passages, const QList<VoiceSpan> &dialogue)
{
    QList<VoiceSpan> spans = passages;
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
        if (end > at)
            spans.append({at, end - at, words.voiceId});
    }
    std::sort(spans.begin(), spans.end(),
              [](const VoiceSpan &a, const VoiceSpan &b) { return a.position < b.position; });
    return spans;
}

} // namespace veltrano
