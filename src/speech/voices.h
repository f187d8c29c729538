// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/voicetoken.h"

#include <QList>

namespace veltrano {

// The installed voices: eSpeak NG's Catalan voices, Festival's natural
// Catalan voice when it is installed, then eSpeak NG's Spanish voices and the
// others in the engine's order. Descriptions are unique. The error says why
// there are none (eSpeak NG cannot start, or has no voices).
Result<QList<VoiceToken>> installedVoices();

// The sample rate of a voice's audio (of the first voice for an unknown one).
Result<int> voiceSampleRate(const QString &voiceId);

} // namespace veltrano
