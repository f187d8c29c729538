// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/requestbuilder.h"

#include "conversion/languagevoices.h"

namespace veltrano {

// Gathers what both front ends have chosen into one request. Most values are copied as they come;
// the passages' remembered voices are looked up from the book, and the pauses are the stored ones
// with any given for this conversion laid over them.
ConversionRequest buildConversionRequest(const QString &text, const QString &voiceFileName,
                                         const BookInfo &book, const QString &source,
                                         const OutputChoice &output,
                                         const PronunciationRules &rules, const PauseChoice &pauses)
{
    ConversionRequest request;
    request.text = text;
    request.voiceFileName = voiceFileName;
    request.book = book;
    request.source = source;
    request.format = output.format;
    request.singleFile = output.singleFile;
    request.splitChapters = output.splitChapters;
    request.spokenHeaders = output.spokenHeaders;
    request.subtitles = output.subtitles;
    request.baseFolder = output.baseFolder;
    request.rules = rules;
    request.rememberedVoices = rememberedPassageVoices(book.passages);
    request.pauses = Pauses::stored();
    // value_or() asks whether a pause was given, not whether it is zero: a given 0 replaces a
    // stored 400, while an unset one keeps the 400.
    request.pauses.sentence = pauses.sentence.value_or(request.pauses.sentence);
    request.pauses.paragraph = pauses.paragraph.value_or(request.pauses.paragraph);
    request.pauses.chapter = pauses.chapter.value_or(request.pauses.chapter);
    request.pauses.heading = pauses.heading.value_or(request.pauses.heading);
    return request;
}

} // namespace veltrano
