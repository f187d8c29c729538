// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace veltrano {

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
    QByteArray cover; // picture bytes; empty for none
    QString coverMimeType;
};

// The comment that says how a file was spoken.
QString voiceComment(const QString &voice, int rate);

// ID3v2.4 tags on an MP3, replacing whatever tags it had (ID3v1 and APE
// included): TIT2, TALB, TPE1, TRCK "n/total", TCON "Audiobook", TLAN
// (ISO 639-2), COMM, and APIC (front cover) when there is a picture. The
// file is recognised by its content, so a temporary name is fine.
Result<void> writeMp3Tags(const QString &path, const AudioTags &tags);

// The same in a WAV file's RIFF INFO chunk (INAM, IPRD, IART, IPRT and ITRK,
// IGNR, ILNG, ICMT), its text in UTF-8. The INFO chunk has no room for a
// picture.
Result<void> writeWavTags(const QString &path, const AudioTags &tags);

// The ISO 639-2 code ID3 wants ("ca-ES" -> "cat"); empty when unknown.
QString id3Language(const QString &language);

// An MP3's or WAV's playing time in milliseconds; -1 when it cannot be read.
qint64 audioLengthMs(const QString &path);

// Reads RIFF INFO text as UTF-8, as writeWavTags() writes it.
void readRiffInfoAsUtf8();

} // namespace veltrano
