// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/conversionrequest.h"
#include "speech/speechthread.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace veltrano {

// The voices a file of the request is spoken with, as its manifest entry
// records them: the voice's id, and the dialogue voice's when there is one,
// so that choosing another dialogue voice (or none) makes the files again.
QString voicesRecord(const ConversionRequest &request, const VoiceToken &voice);

// The characters' words in a piece's text from `from` on (after its spoken
// header), for the dialogue voice; none without one.
QList<VoiceSpan> dialogueSpans(const ConversionRequest &request, QStringView spokenText,
                               qsizetype from);

// Why the request's dialogue voice cannot speak with `voice` into its files
// (in the user's language), or empty.
QString dialogueVoiceProblem(const ConversionRequest &request, const VoiceToken &voice,
                             const SpeechThread &speech);

} // namespace veltrano
