// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/conversiondriver.h"

#include <QList>
#include <QString>

#include <optional>

namespace veltrano {

// The output a conversion is to make, as the window's buttons and menus and
// veltrano-convert's options both choose it.
struct OutputChoice
{
    OutputFormat format = OutputFormat::Wav;
    bool singleFile = false;
    bool splitChapters = false;
    bool spokenHeaders = true;
    QList<SubtitleFormat> subtitles;
    // Empty: the current directory.
    QString baseFolder;
};

// Pauses given for one conversion in place of those the window stores.
struct PauseChoice
{
    std::optional<int> sentence;
    std::optional<int> paragraph;
    std::optional<int> chapter;
    std::optional<int> heading;
};

// The one place a conversion's request is put together, for both front ends:
// the text and the book it came from (`source`: its path, "-" for standard
// input, empty for a typed text), the output chosen, the pronunciation
// rules, and the pauses the window stores, each replaced by one given. The
// voice and speed, and what only veltrano-convert asks for (parts, resume,
// replace, bitrate), the caller sets on what comes back.
ConversionRequest buildConversionRequest(const QString &text, const QString &voiceFileName,
                                         const BookInfo &book, const QString &source,
                                         const OutputChoice &output,
                                         const PronunciationRules &rules,
                                         const PauseChoice &pauses = {});

} // namespace veltrano
