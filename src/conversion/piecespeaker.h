// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "platform/result.h"
#include "speech/pauses.h"
#include "speech/speaktofile.h"

#include <QList>
#include <QString>

#include <atomic>

namespace veltrano {

// A piece as the voice spoke it: a whole WAV file under a temporary name,
// already tagged as a WAV, and where its sentences and words are heard.
struct SpokenPiece
{
    QString partPath;
    RenderedAudio audio;
    // Milliseconds of sound in the file.
    qint64 playingMs = 0;
};

// Speaks one piece at a time on the speech thread while the calling thread's
// event loop goes on turning (encoders, timers, the window and its Cancel).
class PieceSpeaker
{
public:
    // `cancelled` is the conversion's stop request: a piece asked for after
    // it is set is not spoken.
    explicit PieceSpeaker(const std::atomic<bool> &cancelled) : m_cancelled(cancelled) {}
    PieceSpeaker(const PieceSpeaker &) = delete;
    PieceSpeaker &operator=(const PieceSpeaker &) = delete;

    // Speaks `text` into a hidden name beside finalPath (never into a final
    // name: a file of that name may be the user's, or an earlier run's that
    // another kind of conversion must leave alone), with the pauses at the
    // chapter starts given (positions in text) and none after its spoken
    // header, and the voice spans given. A stopped or failed piece leaves no file; a stopped one
    // comes back as an error without a message.
    Result<SpokenPiece> speak(const QString &voiceId, int rate, const Pauses &pauses,
                              const QList<qsizetype> &chapterStarts, qsizetype headerLength,
                              const QString &finalPath, const QString &text, const AudioTags &tags,
                              const QList<VoiceSpan> &voiceSpans = {});
    // Stops the piece being spoken (its engine drops the rest); on the
    // thread that called speak().
    void cancel();

private:
    const std::atomic<bool> &m_cancelled;
    SpeakToFileJob *m_speaking = nullptr;
};

} // namespace veltrano
