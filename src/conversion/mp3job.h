// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "conversion/encoderjob.h"

#include <optional>

struct sf_private_tag;

namespace veltrano {

// lame encoding one WAV (or RF64) file into an MP3. The samples reach lame
// raw on its standard input, a little at a time, so it reads all of them,
// RF64 files past 4 GiB too. The MP3 gets its ID3 tags before it takes its
// final name; a failure to write them is a failure of the MP3.
class Mp3Job : public EncoderJob
{
    Q_OBJECT
public:
    Mp3Job(const QString &program, const QString &wavPath, const QString &mp3Path,
           const std::optional<AudioTags> &tags, QObject *parent = nullptr);
    ~Mp3Job() override;

    // The encoder program: $VELTRANO_LAME when set, else "lame" in this
    // program's own folder, else "lame" on PATH; empty when none is found.
    static QString findEncoder();
    // The highest bit rate (kbps) of the MP3 of mono speech at sampleRate.
    static int bitrateCap(int sampleRate);
    // lame's arguments for 16-bit mono samples at sampleRate on its standard
    // input, encoded into mp3Path (a file, where lame can go back to write
    // its gapless header once it knows the length).
    static QStringList encoderArguments(int sampleRate, const QString &mp3Path);

    Result<QStringList> open() override;
    void feed() override;
    QString checkOutput() const override;
    Result<void> complete() override;
    QString failureText(Trouble trouble, const QString &detail) const override;

private:
    void closeInput();

    std::optional<AudioTags> m_tags;
    // The WAV (or RF64) file whose samples go to the encoder's standard input.
    sf_private_tag *m_input = nullptr;
    bool m_inputDone = false;
};

} // namespace veltrano
