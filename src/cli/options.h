// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audioformat.h"
#include "conversion/subtitles.h"
#include "documents/chapterselection.h"
#include "documents/document.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace veltrano {

// What one run of veltrano-convert is asked to do, from its command line.
struct Options
{
    enum class Action { Convert, Plan, ListVoices, ListChapters, Check, ShowHelp, ShowVersion };
    Action action = Action::Convert;

    // The text file, or "-" for standard input.
    QString input;
    // Every book given: several are converted each into its own folder, by
    // a run of this program per book (see BookBatch).
    QStringList inputs;
    // --jobs: books converted at once; 0 when not given (then one per
    // processor this process may use).
    int jobs = 0;
    // The options as given, without the books and --jobs: what each book's
    // own run is started with.
    QStringList bookArguments;
    // --part K/N: only the K-th (from 1) of N equal slices of the pieces is
    // made; 0/0 when not given.
    int part = 0;
    int partCount = 0;
    // --finish: nothing is spoken; once every piece is there, what needs the
    // whole book is written (playlist, track totals, one-file assembly).
    bool finish = false;
    bool fromStdin = false;
    // Names the output folder and its files: --name, else the file's name
    // without its last extension, else "sensenom" for standard input. A
    // document's title goes before the file's name (decided once the
    // document is read).
    QString name;
    bool nameGiven = false;
    // Absolute folder in which the output folder is made: --output-dir, else
    // the file's folder, else the current folder for standard input.
    QString baseFolder;
    // --library DIR (absolute): the book goes into DIR/Author/Series/Title/
    // (see LibraryPlace) with its sidecar files; baseFolder and name are then
    // chosen once the document is read.
    QString library;
    // --watch INBOX (absolute): books that appear there are converted into
    // the library (see WatchFolder); no input is given then.
    QString watch;
    // MP3 unless --wav or --format.
    OutputFormat format = OutputFormat::Mp3;
    bool singleFile = false;
    // --bitrate: kilobits per second of a compressed book of one file; 0
    // for the format's default.
    int bitrateKbps = 0;
    // Off with --no-header: numbered files without their spoken header.
    bool spokenHeaders = true;
    // --no-level: the volume as the voice gives it.
    bool level = true;
    // --no-language-voices: a book's passages in another language read by
    // the main voice.
    bool languageVoices = true;
    // --subtitles srt,vtt,lrc: timed text beside every audio file.
    QList<SubtitleFormat> subtitles;
    // Keep files of an earlier run that are still right (off: --no-resume).
    bool resume = true;
    // --replace: the output folder may hold another book's audio (or files
    // the program did not make for this one); they go to the trash.
    bool replace = false;
    // --split chapters: every chapter of the book starts a new file
    // (--single wins over it).
    bool splitChapters = false;
    // --notes: a document's footnotes and endnotes at the end of their
    // chapter ("end") or not read ("skip").
    Notes notes = Notes::AtChapterEnd;
    // A voice by description or id, when one was asked for.
    std::optional<QString> voice;
    // --dialogue-voice: the characters' words are spoken by this voice (taken
    // as --voice takes one).
    std::optional<QString> dialogueVoice;
    // -10..10 when --rate was given.
    std::optional<int> rate;
    // --sentence-pause, --paragraph-pause, --chapter-pause, --heading-pause:
    // milliseconds 0..10000 when given (the others are those stored by the
    // window).
    std::optional<int> sentencePause;
    std::optional<int> paragraphPause;
    std::optional<int> chapterPause;
    std::optional<int> headingPause;
    // --rules: more pronunciation rules files, applied after the user's own
    // and before the shipped ones, in the order given.
    QStringList rulesFiles;
    // Off with --no-default-rules: the program's own rules are left out.
    bool defaultRules = true;
    // --chapters, --skip-chapters, --skip-matter: the chapters spoken.
    ChapterSelection chapters;

    // For ShowHelp: the whole help text.
    QString helpText;

    // Neither a voice nor a speed asked for: the ones the main window stored
    // last are used.
    bool useStoredVoice() const { return !voice && !rate; }
};

// Reads the command line (the program's name first, as
// QCoreApplication::arguments() gives it). An error is a usage error, in the
// language of the translators installed. Touches no file.
Result<Options> parseOptions(const QStringList &arguments);

// Exit codes of veltrano-convert.
enum ExitCode {
    ExitDone = 0,
    ExitUsage = 1,
    ExitInput = 2,
    ExitMissingMp3 = 3,
    ExitSpeechOrOutput = 4,
    // --finish: some pieces are not there yet (or not as this run would
    // make them).
    ExitMissingPieces = 5,
};

} // namespace veltrano
