// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/voicetoken.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>

namespace veltrano {

class SpeechEngine;

// The gain that brings each voice to the books' level (loudness::TargetLufs)
// when it reads aloud, so that a change of voice does not jump the volume:
// measured once on a text of the voice's language and kept, with what the
// engine and its voice data were, in $XDG_CACHE_HOME/veltrano. A voice is
// measured at each speed it reads at: eSpeak NG speaks about a decibel louder
// at its slowest than at its normal speed, Festival louder at its fastest.
class VoiceLevels
{
public:
    static VoiceLevels &shared();

    // Any thread: the gain in dB, when the voice has been measured with the
    // engine and data installed now.
    std::optional<double> known(const QString &voiceId, int rate = 0);
    // Speech thread, while the engine speaks nothing else: the gain, measured
    // now when it is not known. 0 when the voice gave no sound (or `abort`).
    double measure(SpeechEngine &engine, const VoiceToken &voice, const std::atomic<bool> &abort,
                   int rate = 0);

    // What each voice is measured on.
    static QString calibrationText(const QString &language);
    static QString filePath();

private:
    void load();

    std::mutex m_mutex;
    bool m_loaded = false;
    // By voice id (with "@RATE" after it for a speed other than 0): the
    // engine record and the gain.
    QHash<QString, std::pair<QString, double>> m_gains;
};

} // namespace veltrano
