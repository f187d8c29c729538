// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/audiosink.h"

#include <QString>

#include <memory>
#include <mutex>

typedef struct sf_private_tag SNDFILE;

namespace veltrano {

// A WAV file (16-bit PCM mono) written through libsndfile; RF64 when it
// passes 4 GiB. The samples go
// to a temporary file beside the target, which replaces the target only
// when the file is closed complete: an older file of the same name is kept
// until then, and no half-written file ever carries the final name. The
// file takes the sample rate of the first stream spoken into it.
class WavFileSink : public AudioSink
{
public:
    // Creates the temporary file at once, so a name that cannot be written
    // is refused before anything is spoken; the error carries the system's
    // reason. `sampleRate` is for a file no stream speaks into.
    static Result<std::shared_ptr<WavFileSink>> create(const QString &path, int sampleRate);
    // Completes the file, as close() does, when nobody did.
    ~WavFileSink() override;

    void begin(int sampleRate) override;
    bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) override;
    void finish(const std::atomic<bool> &abort) override;
    void fail(const QString &message) override;

    // Completes the header and moves the file to its name. Later writes are
    // refused. Fails when the file cannot be completed, or when the engine
    // failed while speaking into it (the file is then removed).
    Result<void> close();
    // Removes what was written: nothing ever comes under the final name.
    void discard();
    bool isOpen() const;
    int sampleRate() const;

    // The largest file written with a plain WAV header; a larger one is RF64.
    // That is 4 GiB unless VELTRANO_WAV_LIMIT says 0 (every file RF64, so a
    // test need not write gigabytes).
    static constexpr qint64 PlainWavLimit = 0xFFFFFFFFLL;
    static qint64 plainWavLimit();

private:
    WavFileSink(const QString &path, int sampleRate);
    bool startWriting();

    mutable std::mutex m_mutex;
    int m_fd = -1;
    bool m_open = false;
    QString m_failure;
    SNDFILE *m_file = nullptr;
    QString m_path;
    QString m_tempPath;
    bool m_failed = false;
    int m_errno = 0;
    int m_sampleRate = 0;
};

} // namespace veltrano
