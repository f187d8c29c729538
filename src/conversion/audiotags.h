// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/bookcover.h"
#include "documents/document.h"
#include "platform/result.h"
#include "speech/loudness.h"
#include "speech/voicetoken.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace veltrano {

// A chapter of a file, for the players that list them.
struct TagChapter
{
    QString title;
    qint64 startMs = 0;
    qint64 endMs = 0;
    bool operator==(const TagChapter &other) const = default;
};

// A CTOC frame counts its entries in one byte. Up to this many chapters go
// under the top-level CTOC itself; more go in groups of this many under
// ordered CTOCs of their own, which the top-level one lists, and chapters
// past Mp3TocEntries × Mp3TocEntries are left out (with a line in the log).
constexpr int Mp3TocEntries = 255;

// What a player shows of one file of an audiobook.
struct AudioTags
{
    QString title;  // the chapter's title, or the name and the file's number
    QString album;  // the book's title, or the name
    QString artist; // the author; may be empty
    int track = 0;  // 1-based; 0 leaves it out
    int trackCount = 0;
    QString language; // as a document gives it: "ca", "es-ES", "cat"; may be empty
    QString comment;  // voice and speed, see voiceComment()
    QString narrator; // the voice, see narratorName()
    QString series;
    QString seriesPart; // the book's number in its series: "2", "2.5"
    QString publisher;
    QString date; // "2019", "2019-05" or "2019-05-01"
    QString description;
    QString isbn;
    QByteArray cover; // picture bytes; empty for none
    QString coverMimeType;
    // In order; an MP3 gets a CHAP frame for each and an ordered CTOC.
    QList<TagChapter> chapters;
    // The level of the file's audio as it is written, for players' gain
    // tags (ReplayGain in MP3 and M4B, R128 in Opus); none when it was not
    // levelled.
    std::optional<loudness::Measure> level;
};

// The comment that says how a file was spoken.
QString voiceComment(const QString &voice, int rate);

// The book's details and the narrator in `tags`.
void setBookDetails(AudioTags &tags, const BookDetails &details, const VoiceToken &voice);

// Who reads the book, as the narrator's tag names it: the voice's name and
// its engine, "Catalan (eSpeak NG)", "Català natural, ona (Festival)".
QString narratorName(const VoiceToken &voice);

// ID3v2.4 tags on an MP3, replacing whatever tags it had (ID3v1 and APE
// included): TIT2, TALB, TPE1, TPE2 (album artist), TCOM (the narrator),
// TRCK "n/total", TCON "Audiobook", TLAN (ISO 639-2), COMM, TPUB, TDRC
// (the date), the series as MVNM/MVIN (movement name and number, which
// Apple's players and Audiobookshelf read) and as TXXX SERIES and
// SERIES-PART (what audiobook taggers write), TXXX DESCRIPTION and ISBN,
// CHAP per chapter (with its TIT2) under one top-level
// ordered CTOC (see Mp3TocEntries), and APIC (front cover) when there is a
// picture, the picture passed through fitCover(). Control characters are
// left out of every text (line breaks and tabs become blanks). The file is
// recognised by its content, so a temporary name is fine. What was written
// is read back and checked.
Result<void> writeMp3Tags(const QString &path, const AudioTags &tags);

// ReplayGain's track gain and peak in an MP4 file, as the iTunes freeform
// items players read (----:com.apple.iTunes:replaygain_track_gain, _peak).
Result<void> writeMp4ReplayGain(const QString &path, const loudness::Measure &level);

// The R128_TRACK_GAIN comment of an Ogg Opus file (Q7.8 dB to -23 LUFS,
// RFC 7845), in place of the one it had.
Result<void> writeOpusTrackGain(const QString &path, int gain);

// Whether the ID3v2 tag at the start of an MP3 is sound: its size and every
// frame's size in range, the audio right after it, and a front cover of
// exactly `coverBytes` bytes (none for 0).
Result<void> checkMp3Tags(const QString &path, qsizetype coverBytes);

// The same in a WAV file's RIFF INFO chunk (INAM, IPRD, IART, IPRT and ITRK,
// IGNR, ILNG, ICMT, ICRD the date, ISTR the narrator, ISBJ the
// description), its text in UTF-8 without control characters. The INFO
// chunk has no field for a picture, a series, a publisher or an ISBN.
Result<void> writeWavTags(const QString &path, const AudioTags &tags);

// The tags of an M4B that FFmpeg's muxer cannot write, added to a finished
// file: the series as the movement atoms ©mvn and ©mvi (Apple's players,
// Audiobookshelf) and as iTunes freeform atoms ----:com.apple.iTunes:SERIES
// and SERIES-PART, the publisher as ©pub and freeform PUBLISHER, the ISBN
// as freeform ISBN. Nothing to add leaves the file untouched.
Result<void> addMp4BookTags(const QString &path, const AudioTags &tags);

// A text as a tag holds it: line breaks and tabs become blanks, other control
// characters (NUL included) are left out.
QString tagText(const QString &text);

// The ISO 639-2 code ID3 wants ("ca-ES" -> "cat"); empty when unknown.
QString id3Language(const QString &language);

// An MP3's or WAV's playing time in milliseconds; -1 when it cannot be read.
qint64 audioLengthMs(const QString &path);

// A fingerprint of every tag, cover included: a file whose tags have
// another one is tagged again.
QByteArray tagsHash(const AudioTags &tags);

// Reads RIFF INFO text as UTF-8, as writeWavTags() writes it.
void readRiffInfoAsUtf8();

} // namespace veltrano
