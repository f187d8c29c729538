// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/audioformat.h"

#include "conversion/epubformat.h"
#include "conversion/m4bformat.h"
#include "conversion/mp3format.h"
#include "conversion/opusformat.h"
#include "conversion/wavformat.h"

namespace veltrano {

// Turns an OutputFormat into the object that handles it, and a name back into an OutputFormat.
// named() and knownExtensions() ask the format objects for their extensions, so each one is
// spelled in one place. lengthMs() is the default for formats that do not override it.
AudioFormat::~AudioFormat() = default;

std::unique_ptr<AudioFormat> AudioFormat::create(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Mp3:
        return std::make_unique<Mp3Format>();
    case OutputFormat::M4b:
        return std::make_unique<M4bFormat>();
    case OutputFormat::Opus:
        return std::make_unique<OpusFormat>();
    case OutputFormat::Epub:
        return std::make_unique<EpubFormat>();
    case OutputFormat::Wav:
        break;
    }
    // Reached for Wav, and also for a value outside the enum, so the caller never gets a null
    // pointer.
    return std::make_unique<WavFormat>();
}

std::optional<OutputFormat> AudioFormat::named(const QString &name)
{
    // Epub is not in this list, so no name leads to it here.
    for (const OutputFormat format :
         {OutputFormat::Wav, OutputFormat::Mp3, OutputFormat::M4b, OutputFormat::Opus}) {
        if (name.compare(create(format)->extension(), Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

QStringList AudioFormat::knownExtensions()
{
    return {WavFormat().extension(), Mp3Format().extension(), M4bFormat().extension(),
            OpusFormat().extension()};
}

qint64 AudioFormat::lengthMs(const QString &path) const
{
    return audioLengthMs(path);
}

} // namespace veltrano
