// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/bookwork.h"
#include "conversion/manifest.h"

namespace veltrano {

class BookFormat;
struct BookTiming;

// A book of one audio file (M4B, Opus) put together from its spoken pieces,
// with its chapters at the first sentence of each, its tags, its manifest
// entry and its subtitle files.
class WholeBook
{
public:
    // The tags of a book of one file: its title is the book's.
    static AudioTags tags(const ConversionRequest &request, const ConversionPlan &plan,
                          const VoiceToken &voice, int rate);
    // The manifest's entry for a book of one file: made of every piece's
    // text, spoken the same way, with the same chapters, tags and bit rate.
    static Manifest::Entry entry(const ConversionRequest &request, const QString &extension,
                                 const ConversionPlan &plan, const VoiceToken &voice, int rate);
    // The manifest's entry for the subtitle file of a book of one file: made
    // with the book, and showing the text as it is written.
    static Manifest::Entry subtitleEntry(const Manifest::Entry &book,
                                         const ConversionRequest &request, SubtitleFormat format);
    // Writes the book into work.folder from the pieces work.made, and its
    // subtitle files; then its pieces go.
    static Result<void> assemble(BookFormat &format, BookWork &work);

private:
    // NAME.srt (and the other subtitle files asked for), from the pieces'
    // sentence times and where each piece starts.
    static Result<void> writeSubtitles(BookWork &work, const BookTiming &timing,
                                       const QString &extension);
};

} // namespace veltrano
