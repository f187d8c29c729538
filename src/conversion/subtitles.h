// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/speaktofile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace veltrano {

// A kind of timed-text file written beside an audio file.
enum class SubtitleFormat {
    Srt,
    Vtt,
    Lrc,
};

// One word of a cue and the moment it is heard.
struct CueWord
{
    qint64 ms = 0;
    QString text;
    bool operator==(const CueWord &other) const = default;
};

// One stretch of text shown while it is heard: from startMs until endMs.
struct Cue
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    // One or two lines (SRT and WebVTT show them as they are; LRC joins them).
    QStringList lines;
    // Where the engine told word times (eSpeak NG); empty otherwise.
    QList<CueWord> words;
    bool operator==(const Cue &other) const = default;
};

// Cues from a spoken piece's timings, and the files that carry them. Pure
// logic but for write().
class Subtitles
{
public:
    // About this many characters fit on one line of a subtitle; a cue holds
    // at most two lines.
    static constexpr qsizetype LineChars = 42;
    // A cue lasts at most this long where the text gives no sentence end.
    static constexpr qint64 LongestCueMs = 10000;

    // "srt", "vtt" or "lrc" (any letter case), comma-separated and in any
    // order; none for an unknown name or an empty list.
    static std::optional<QList<SubtitleFormat>> parseList(const QString &names);
    // Lower case, without the dot.
    static QString extension(SubtitleFormat format);
    // The extension of every subtitle format.
    static QStringList extensions();

    // The shown text of a stretch [from, to) of the spoken piece: what the
    // reader sees (before pronunciation rules), not what the voice says.
    using ShownText = std::function<QString(qsizetype from, qsizetype to)>;

    // One cue per sentence of `audio` (its positions counted in the piece's
    // spoken text): a spoken header of headerLength characters is one cue;
    // a sentence too long for two lines, or heard for longer than
    // LongestCueMs, is cut into several cues at word times (after a clause
    // mark where there is one), or in proportion to its characters where
    // the engine gave none. Each cue ends where the next starts; the last
    // where the audio ends.
    static QList<Cue> cues(const RenderedAudio &audio, qsizetype headerLength,
                           const ShownText &shown);
    // Moves each sentence's start in `audio` past the quiet its voice
    // starts with (Festival begins every sentence with a few tenths of a
    // second of it), at most to the next sentence, reading audio.path. A
    // file that cannot be read leaves the times as they are.
    static void startAtVoice(RenderedAudio &audio);
    // The text cut into at most two lines of about LineChars characters,
    // blanks and line breaks inside made single spaces, control characters
    // (ESC, NUL, C1 codes) left out.
    static QStringList lines(const QString &text);

    // The writers make each of a cue's lines one line without control
    // characters, and leave out an empty line or a cue left without text
    // (a blank line ends a cue).
    // SubRip has no escapes: a "-->" in the text is written "-‑>", with a
    // non-breaking hyphen (U+2011), which no reader takes for a timing line.
    static QByteArray srt(const QList<Cue> &cues);
    // "&", "<" and ">" as character references ("-->" is "--&gt;").
    static QByteArray vtt(const QList<Cue> &cues);
    // "[mm:ss.xx]" per cue, "<mm:ss.xx>" before each word when the cues
    // have word times (enhanced LRC). A "[" or "<" of the text before a
    // digit is followed by a word joiner (U+2060), so that no text reads
    // as a time.
    static QByteArray lrc(const QList<Cue> &cues);
    static QByteArray text(SubtitleFormat format, const QList<Cue> &cues);

    // Writes basePath.EXT for each format through a part file: a final name
    // never holds half a file. The paths written come back.
    static Result<QStringList> write(const QString &basePath, const QList<SubtitleFormat> &formats,
                                     const QList<Cue> &cues);
};

} // namespace veltrano
