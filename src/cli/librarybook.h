// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "platform/result.h"
#include "speech/voicetoken.h"

#include <QString>

namespace veltrano {

struct Options;

// --library for one book: where it goes, and what goes beside its audio.
namespace librarybook {

// Chooses options.baseFolder and options.name for the book (its title
// folder; --name, when given, names it instead) and makes the folders above
// it. Refuses, touching nothing more, when the title folder holds sidecar
// files the program did not write there and --replace was not given.
Result<void> place(Options &options, const BookInfo &book, const QString &text);

// After the audio: the sidecar files of the book's folder.
Result<void> finish(const Options &options, const BookInfo &book, const VoiceToken &voice);

} // namespace librarybook

} // namespace veltrano
