// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/spfilestream_p.h"

namespace veltrano {

SpFileStream::SpFileStream() : d(std::make_unique<Private>()) {}

SpFileStream::~SpFileStream()
{
    try {
        close();
    } catch (const SpeechError &) {
        // A destructor cannot report; the incomplete file has been removed.
    }
}

void SpFileStream::open(const QString &path)
{
    close();
    if (!d->engine)
        d->engine = SpeechThread::shared();
    d->sink = std::make_shared<WavFileSink>(path, d->engine->sampleRate());
    d->path = path;
}

void SpFileStream::close()
{
    if (!d->sink)
        return;
    // Anything still speaking into the file stops at its next samples; the
    // file is completed with what was spoken so far.
    auto sink = std::move(d->sink);
    sink->close();
}

bool SpFileStream::isOpen() const
{
    return d->sink && d->sink->isOpen();
}

QString SpFileStream::path() const
{
    return d->path;
}

} // namespace veltrano
