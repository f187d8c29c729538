// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/conversionplan.h"
#include "conversion/conversionrequest.h"
#include "conversion/piececutting.h"
#include "conversion/piecestate.h"
#include "conversion/subtitles.h"
#include "documents/pronunciation.h"
#include "speech/speaktofile.h"
#include "speech/voicetoken.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace veltrano {

class Manifest;

// A piece just spoken, as a format that needs its times hears it
// (AudioFormat::pieceHeard): its sentences count from where the voice starts.
struct HeardPiece
{
    qsizetype index = 0;
    const PlannedFile &file;
    const RenderedAudio &audio;
    // Places the spoken text in the text as shown.
    const PositionMap &map;
    // The final path of the piece's audio file.
    QString finalPath;
};

// What a format's finishing step (AudioFormat::finishBook) works with: the
// conversion's book and folder, its pieces once whole, and the conversion's
// own ways to keep the manifest and report progress.
struct BookWork
{
    const ConversionRequest &request;
    const ConversionPlan &plan;
    // By plan index.
    const QList<PieceState> &pieces;
    VoiceToken voice;
    int rate = 0;
    QString folder;
    // The manifest kind of the run's files.
    QString kind;
    Manifest &manifest;
    // Saves the manifest.
    std::function<void()> keepManifest;
    // Removes the pieces the book was made of, once it is whole.
    std::function<void()> dropPieces;
    // The manifest lists no file of another kind under the name.
    std::function<bool(const QString &)> ownsName;
    // The final path of the file now being written.
    std::function<void(const QString &)> writing;
    // `done` of `total` pieces are in; false when the conversion is stopped.
    std::function<bool(int, int)> progress;
    std::function<bool()> cancelled;
    // Set by the finishing step: the final path of the book's file.
    QString bookFile;
};

// Where the words' starts of a spoken piece of a one-file book are kept
// beside it, for the book's enhanced LRC.
QString wordsPath(const QString &wavPath);

// What the reader sees of a stretch [from, to) of a piece's spoken text: the
// header as spoken, the rest as the text shows it (before the rules).
Subtitles::ShownText shownTextOf(const PositionMap &map, const QString &shown,
                                 const PlannedFile &file);

} // namespace veltrano
