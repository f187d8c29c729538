// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/conversionrequest.h"
#include "conversion/manifest.h"
#include "conversion/subtitles.h"

#include <QList>
#include <QString>

#include <optional>

namespace veltrano {

// Where one piece of a conversion stands: everything the conversion knows of
// it between being planned and being reported, in one place.
struct PieceState
{
    // The final path once the file is whole (made or kept); empty until then,
    // and again once a book made of it has taken its place.
    QString made;
    // Kept from an earlier run: nothing was spoken for it.
    bool kept = false;
    qint64 playingMs = 0;

    // On its way through the encoder queue: the spoken WAV's temporary path,
    // the encoded file's final path, and the manifest entry that file gets
    // once whole.
    QString spokenPath;
    QString encodedPath;
    std::optional<Manifest::Entry> pending;
    // The encoder gave no file: the piece stayed a WAV, and why.
    std::optional<MissingMp3> missing;

    // Its subtitles, waiting for its audio to be whole, and the manifest
    // entry every subtitle file of it gets (its name and format aside).
    QList<Cue> cues;
    Manifest::Entry subtitleEntry;
};

} // namespace veltrano
