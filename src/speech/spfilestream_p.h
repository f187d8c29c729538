// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechthread.h"
#include "speech/spvoice.h"
#include "speech/wavfilesink.h"

namespace veltrano {

struct SpFileStream::Private
{
    // Held for the sample rate of a file no stream speaks into.
    std::shared_ptr<SpeechThread> engine;
    // Shared with the streams speaking into it, which may outlive Close.
    std::shared_ptr<WavFileSink> sink;
    QString path;
};

} // namespace veltrano
