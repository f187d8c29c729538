// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audioformat.h"
#include "conversion/subtitles.h"
#include "documents/document.h"
#include "documents/pronunciation.h"
#include "speech/pauses.h"
#include "speech/voicetoken.h"

#include <QMap>

#include <QList>
#include <QString>
#include <QStringList>

namespace veltrano {

// The voices a book's passages in other languages are read with.
struct PassageVoices
{
    // By language (its primary code: "en"), the voice's id.
    QMap<QString, QString> voiceOf;
    // The passages' languages no installed voice speaks, in order.
    QStringList missing;
};

// What one conversion is asked to do: the main window's text and options.
struct ConversionRequest
{
    // The whole text, exactly as the text box holds it.
    QString text;
    // Names the output folder and every file in it.
    QString voiceFileName;
    OutputFormat format = OutputFormat::Wav;
    // One file for the whole text, without a number or spoken header.
    bool singleFile = false;
    // Every chapter of book starts a new file (singleFile wins over this).
    bool splitChapters = false;
    // The folder in which the voiceFileName folder is made; empty means the
    // current directory.
    QString baseFolder;
    // Keep a file of an earlier run that the folder's manifest shows to be
    // whole and made of the same text, voice, speed, format and mode.
    bool resume = true;
    // The book the text came from, its chapters placed in `text`; empty for
    // a text that came from no document.
    BookInfo book;
    // Where the text came from: the document's path, "-" for standard input,
    // empty for a text typed or pasted in the window. With the text itself it
    // tells the folder's book from another one.
    QString source;
    // The user said yes to replacing what the folder holds of another book
    // (or files the program did not make for this one): those go to the
    // desktop trash first.
    bool replace = false;
    // Applied to the text before it is cut and spoken: the rules without a
    // language and those of rulesLanguage, or of the voice's language when
    // that is empty. The folder's manifest compares the text as spoken, so
    // a changed rule speaks again only the pieces it touches; the book
    // itself is still known by its text as shown.
    PronunciationRules rules;
    QString rulesLanguage;
    // Spoken with this voice (the first installed one when null) and speed
    // (-10..10).
    VoiceToken voice;
    int rate = 0;
    // The characters' words (the dialogue rules of rulesLanguage) are
    // spoken with this voice at the same speed; null: by `voice` too.
    VoiceToken dialogueVoice;
    // The passages the book marks in another language are read by a voice
    // of that language; false: by `voice` too.
    bool languageVoices = true;
    // The voice last chosen for each of their languages (by primary code,
    // the voice's description), preferred to the language's first voice.
    QMap<QString, QString> rememberedVoices;
    // Filled in by the conversion: the voices those passages get.
    PassageVoices passageVoices;
    // Silence before sentences; a chapter pause where a chapter of book
    // starts.
    Pauses pauses;
    // One book over many runs, on many machines: with partCount > 0, only
    // the part-th (from 1) of partCount equal slices of the pieces is made,
    // beside the other runs' (nothing that needs the whole book is written).
    // finishOnly speaks nothing: once every piece is there, it writes what
    // needs the whole book, else it names the missing pieces.
    int part = 0;
    int partCount = 0;
    bool finishOnly = false;
    // Kilobits per second of a book in one compressed file (M4B); 0 for the
    // format's default.
    int bitrateKbps = 0;
    // Numbered files start with their spoken "Name. N." header. A book in
    // one file (M4B, Opus) never has one: its chapters are marked instead.
    bool spokenHeaders = true;
    // Timed text beside every audio file, of the same name with these
    // extensions.
    QList<SubtitleFormat> subtitles;
    // Every file brought to one loudness (see loudness.h), with its gain
    // tags; false leaves the level as the voice gives it.
    bool level = true;
};

// A piece that stayed a WAV file because the encoder gave no MP3 for it.
struct MissingMp3
{
    QString wavPath;
    QString reason; // in the user's language
};

struct ConversionResult
{
    enum class Status {
        Finished,  // every file written (some may lack their MP3, see missingMp3)
        Refused,   // bad input; nothing written
        Failed,    // stopped by an error; the files finished before it are kept
        Cancelled, // stopped by cancel(); only whole files of the asked kind are left
        // The folder holds another book's audio, or files the program did
        // not make for this book, that the conversion would replace or
        // remove: nothing was touched. Ask the user, then convert again with
        // `replace` set.
        OtherBook,
    };
    Status status = Status::Finished;
    // Finished: the completion message as stored in the settings ("Conversió
    // de fitxers acabada. He trigat: N segons"). Otherwise the error, in the
    // user's language.
    QString message;
    int seconds = 0;
    // Final paths of the audio files written, in order (for a cancelled
    // conversion: those that were whole when it stopped), kept ones included.
    QStringList files;
    // How many of them were kept from an earlier run.
    int keptFiles = 0;
    // The output folder, once known.
    QString folder;
    // Playing time of the files, in milliseconds.
    qint64 playingMs = 0;
    // Finished, Failed or Cancelled: the pieces spoken that have no MP3.
    QList<MissingMp3> missingMp3;
    // OtherBook: what the folder holds (its title, else its document's file
    // name; empty when unknown), and the files that would go to the trash.
    QString otherBook;
    QStringList filesToReplace;
    // finishOnly: the file names of the pieces that are not there, or not as
    // this request would make them (status Failed).
    QStringList missingPieces;
};

// What a conversion would take from its folder that was not made for its book.
struct FolderClaim
{
    // The folder belongs to another book (its manifest names it), whether
    // or not it holds any of its files yet.
    bool otherBook = false;
    // Its title, else its document's file name; empty when unknown.
    QString otherBookName;
    // File names in the folder that would be replaced or removed.
    QStringList files;
    bool isFree() const { return !otherBook && files.isEmpty(); }
};

} // namespace veltrano
