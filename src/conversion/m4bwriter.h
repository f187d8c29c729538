// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "conversion/chapters.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace veltrano {

// A whole book in one MP4 audiobook file (.m4b): the AAC pieces one after
// the other without encoding them again, both chapter lists players read
// (the QuickTime chapter track and the Nero "chpl" list), the cover, the
// tags with media type Audiobook, brand "M4B " and the index before the
// audio, so that a player can start before it has the whole file.
struct M4bBook
{
    // AacPiece files, in order.
    QStringList pieces;
    QList<BookChapter> chapters;
    // title is the book's title; track numbers are left out.
    AudioTags tags;
    // Told where the pieces start, when not null.
    BookTiming *timing = nullptr;
};

// The Nero "chpl" list counts its chapters in one byte: it holds this many
// at most, the chapter track every chapter.
constexpr int M4bChplEntries = 255;

// Writes `book` to path (a temporary name: it is written in place).
// progress(done, total) follows the pieces and may return false to stop.
Result<void> writeM4b(const QString &path, const M4bBook &book,
                      const std::function<bool(int, int)> &progress = {});

} // namespace veltrano
