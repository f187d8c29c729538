// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/piecespeaker.h"

#include "conversion/partfile.h"
#include "conversion/wavformat.h"

#include <QCoreApplication>
#include <QFile>

namespace veltrano {

Result<SpokenPiece> PieceSpeaker::speak(const QString &voiceId, int rate, const Pauses &pauses,
                                        const QList<qsizetype> &chapterStarts,
                                        qsizetype headerLength, const QString &finalPath,
                                        const QString &text, const AudioTags &tags,
                                        const QList<VoiceSpan> &voiceSpans)
{
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{QCoreApplication::translate("PieceSpeaker", "Cannot create the file %1: %2")
                         .arg(finalPath, part.error())};
    SpokenPiece piece;
    piece.partPath = *part;

    SpeakToFileJob job(piece.partPath, text, voiceId, rate);
    // The file's spoken header is followed by the engine's own gap only.
    job.setPauses(pauses, chapterStarts, headerLength);
    job.setVoiceSpans(voiceSpans);
    m_speaking = &job;
    const Result<RenderedAudio> spoken = m_cancelled ? Result<RenderedAudio>(Error{}) : job.run();
    m_speaking = nullptr;
    if (!spoken && !m_cancelled) {
        QFile::remove(piece.partPath);
        return Error{spoken.error()};
    }
    if (m_cancelled) {
        // Half a piece is no file of the requested kind.
        QFile::remove(piece.partPath);
        return Error{QString()};
    }
    piece.audio = *spoken;
    piece.playingMs = spoken->sampleRate > 0 ? spoken->samples * 1000 / spoken->sampleRate : 0;
    // Tagged before it takes a final name (or goes to the encoder, whose
    // file gets tags of its own).
    const Result<void> tagged = WavFormat().writeTags(piece.partPath, tags);
    if (!tagged) {
        QFile::remove(piece.partPath);
        return Error{tagged.error()};
    }
    return piece;
}

void PieceSpeaker::cancel()
{
    if (m_speaking)
        m_speaking->cancel();
}

} // namespace veltrano
