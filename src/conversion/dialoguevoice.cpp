// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/dialoguevoice.h"

#include "conversion/languagevoices.h"
#include "documents/dialogue.h"

#include <QCoreApplication>

namespace veltrano {

// Turns the request's optional dialogue voice into the voices text recorded in the manifest, the
// spans of a piece that are spoken with it, and a message when it is not installed; a null
// dialogue voice adds nothing in each case.
QString voicesRecord(const ConversionRequest &request, const VoiceToken &voice)
{
    const QString passages = passagesRecord(request);
    if (request.dialogueVoice.isNull())
        return voice.id + passages;
    return voice.id + QLatin1String(" dialogue=") + request.dialogueVoice.id + passages;
}

QList<VoiceSpan> dialogueSpans(const ConversionRequest &request, QStringView spokenText,
                               qsizetype from)
{
    QList<VoiceSpan> spans;
    if (request.dialogueVoice.isNull())
        return spans;
    // sliced() needs a start inside the text; a start at its very end leaves an empty slice.
    from = std::clamp<qsizetype>(from, 0, spokenText.size());
    // Parts are counted from the start of the slice, so `from` is added back: with `from` 12, a
    // part at 3 becomes a span at 15.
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
    // A voice of another engine is resampled where it joins (see
    // SpeechThread): any installed voice will do.
    Q_UNUSED(voice);
    return QString();
}

} // namespace veltrano
