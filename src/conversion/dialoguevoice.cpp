// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/dialoguevoice.h"

#include "documents/dialogue.h"

#include <QCoreApplication>

namespace veltrano {

QString voicesRecord(const ConversionRequest &request, const VoiceToken &voice)
{
    if (request.dialogueVoice.isNull())
        return voice.id;
    return voice.id + QLatin1String(" dialogue=") + request.dialogueVoice.id;
}

QList<VoiceSpan> dialogueSpans(const ConversionRequest &request, QStringView spokenText,
                               qsizetype from)
{
    QList<VoiceSpan> spans;
    if (request.dialogueVoice.isNull())
        return spans;
    from = std::clamp<qsizetype>(from, 0, spokenText.size());
    for (const DialoguePart &part : characterParts(spokenText.sliced(from), request.rulesLanguage))
        spans.append({from + part.position, part.length, request.dialogueVoice.id});
    return spans;
}

QString dialogueVoiceProblem(const ConversionRequest &request, const VoiceToken &voice,
                             const SpeechThread &speech)
{
    const VoiceToken &dialogue = request.dialogueVoice;
    if (dialogue.isNull())
        return QString();
    if (!speech.hasVoice(dialogue.id))
        return QCoreApplication::translate("ConversionDriver",
                                           "The dialogue voice \"%1\" is not installed.")
            .arg(dialogue.description.isEmpty() ? dialogue.id : dialogue.description);
    if (speech.sampleRate(dialogue.id) != speech.sampleRate(voice.id))
        return QCoreApplication::translate(
                   "ConversionDriver",
                   "The dialogue voice \"%1\" cannot speak into the same files as the voice "
                   "\"%2\": their engines make sound at different sample rates. Choose a "
                   "dialogue voice of the same engine.")
            .arg(dialogue.description, voice.description);
    return QString();
}

} // namespace veltrano
