// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/voices.h"

#include "speech/speechthread.h"

namespace veltrano {

// Both functions here get the shared speech thread, started if need be, and return its error or
// its answer.
Result<QList<VoiceToken>> installedVoices()
{
    const Result<std::shared_ptr<SpeechThread>> thread = SpeechThread::shared();
    if (!thread)
        return Error{thread.error()};
    // The list is copied into the result, so it stays usable after this reference to the thread is
    // released.
    return (*thread)->voices();
}

Result<int> voiceSampleRate(const QString &voiceId)
{
    const Result<std::shared_ptr<SpeechThread>> thread = SpeechThread::shared();
    if (!thread)
        return Error{thread.error()};
    return (*thread)->sampleRate(voiceId);
}

} // namespace veltrano
